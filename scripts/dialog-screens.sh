#!/usr/bin/env bash
# Screenshots of the version dialog and of the open dialog previewing a photo, taken on a real
# X display (Xvfb, depth 24) through Wine's virtual desktop: build/screens/*.png.
set -euo pipefail
source "$(dirname "$0")/entry.sh"
enter_repository
build_tests

start_virtual_screen
use_wine_prefix "$ORVANEL_ROOT/build/wine-screens$BUILD_SUFFIX"
trap 'stop_wineserver; stop_virtual_screen' EXIT
prepare_prefix
start_wineserver
use_screens_locale

pictures="$WINEPREFIX/drive_c/pictures"
mkdir -p "$pictures"
cp "$JPEG_SOURCE_DIR/testimages/testorig.jpg" "$pictures/"
cp "$JPEG_SOURCE_DIR/testimages/vgl_6548_0026a.bmp" "$pictures/"

showcase="$TESTS_DIR/tests/dialog_showcase.exe"
# shot <name> <seconds shown> <arguments...>: the screen, a few seconds into the dialog.
shot() {
    local name=$1 seconds=$2
    shift 2
    wine "$showcase" "$@" </dev/null >/dev/null 2>&1 &
    local pid=$!
    sleep $((seconds - 3))
    import -window root "$SCREENS/$name$SCREENS_SUFFIX.png"
    wait "$pid" || true
    echo "$SCREENS/$name$SCREENS_SUFFIX.png"
}
shot about-box 10 about 10
shot open-picture-dialog 14 open 14 'C:\pictures' testorig
