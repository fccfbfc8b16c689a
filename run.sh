#!/usr/bin/env bash
# Sets up, builds and runs Orvanel.exe under Wine with the given arguments (default: a photo),
# then shows the logon values the registry now holds, the converted bitmap and the logon picture
# of Windows 7 and later that the run made, of which it writes a PNG under build/screens/.
# "./run.sh --window" opens the main window instead: on $DISPLAY when there is one; otherwise on
# a virtual X display, where it is photographed (build/screens/run-window.png) and closed again.
set -euo pipefail
source "$(dirname "$0")/scripts/entry.sh"
enter_repository
build_product
use_wine_prefix "${WINEPREFIX:-$ORVANEL_ROOT/build/wine$BUILD_SUFFIX}"
prepare_prefix
start_wineserver
trap stop_wineserver EXIT

exe="$PRODUCT_DIR/Orvanel.exe"
if [ "${1:-}" = "--window" ]; then
    if [ -n "${DISPLAY:-}" ]; then
        wine "$exe" </dev/null
    else
        trap - EXIT
        stop_wineserver
        exec scripts/window-screens.sh --run
    fi
    exit 0
fi
if [ "$#" -eq 0 ]; then
    set -- "$(winepath -w "$JPEG_SOURCE_DIR/testimages/testorig.jpg" 2>/dev/null)"
fi
echo "> Orvanel.exe $*"
status=0
started=$(mktemp)
trap 'stop_wineserver; rm -f "$started"' EXIT
wine "$exe" "$@" </dev/null || status=$?
echo "exit code: $status"

show_logon_values
bitmap="$PRODUCT_DIR/Orvanel.bmp"
if [ -f "$bitmap" ]; then
    echo "converted bitmap: $(winepath -w "$bitmap" 2>/dev/null) ($(stat -c %s "$bitmap") bytes)"
else
    echo "converted bitmap: none"
fi

# The newer logon screens' picture: Windows 7's in the real System32 (the copy in the common
# application data is Orvanel's own), that of 8 and later there; the one this run wrote, if any.
drive="$WINEPREFIX/drive_c"
made=none
for picture in "$drive/windows/system32/oobe/info/backgrounds/backgroundDefault.jpg" \
    "$drive/ProgramData/Orvanel/LogonScreen.jpg"; do
    if [ "$picture" -nt "$started" ]; then
        made=$picture
        break
    fi
done
if [ "$made" = none ]; then
    echo "logon picture: none made (Windows $(wine cmd /c ver </dev/null 2>/dev/null | tr -d '\r' |
        grep -o '[0-9][0-9.]*' | head -1))"
else
    mkdir -p "$ORVANEL_ROOT/build/screens"
    png="$ORVANEL_ROOT/build/screens/logon-picture.png"
    convert "$made" "$png"
    echo "logon picture: $(winepath -w "$made" 2>/dev/null)" \
        "($(identify -format '%w x %h' "$made") pixels, $(stat -c %s "$made") bytes)"
    echo "  shown as $png"
fi
exit "$status"
