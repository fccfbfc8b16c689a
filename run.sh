#!/usr/bin/env bash
# Sets up, builds and runs Orvanel.exe under Wine with the given arguments (default: a photo),
# then shows the logon values the registry now holds and the converted bitmap.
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
wine "$exe" "$@" </dev/null || status=$?
echo "exit code: $status"

show_logon_values
bitmap="$PRODUCT_DIR/Orvanel.bmp"
if [ -f "$bitmap" ]; then
    echo "converted bitmap: $(winepath -w "$bitmap" 2>/dev/null) ($(stat -c %s "$bitmap") bytes)"
else
    echo "converted bitmap: none"
fi
exit "$status"
