#!/usr/bin/env bash
# Screenshots of the main window and of its File and Help menus, taken on a real X display
# (Xvfb, depth 24) through Wine's virtual desktop: build/screens/*.png. The window is then
# closed with Alt+F4 and the settings file it wrote is shown. With --run: the window only.
set -euo pipefail
source "$(dirname "$0")/entry.sh"
enter_repository
build_product

start_virtual_screen
use_wine_prefix "$ORVANEL_ROOT/build/wine-screens$BUILD_SUFFIX"
trap 'stop_wineserver; stop_virtual_screen' EXIT
prepare_prefix
start_wineserver
use_screens_locale

wine "$PRODUCT_DIR/Orvanel.exe" </dev/null >/dev/null 2>&1 &
program=$!
for _ in $(seq 40); do
    window=$(xdotool search --name '^Orvanel$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.5
done
sleep 2
# shot <name>: the window's part of the screen, with room below it for an open menu.
shot() {
    import -window root -crop 420x280+285+100 +repage "$SCREENS/$1$SCREENS_SUFFIX.png"
    echo "$SCREENS/$1$SCREENS_SUFFIX.png"
}
if [ "${1:-}" = "--run" ]; then
    shot run-window
else
    shot main-window
    xdotool key --window "$window" alt+w
    sleep 1
    shot file-menu
    xdotool key Escape Escape
    sleep 0.5
    xdotool key alt+h
    sleep 1
    shot help-menu
    xdotool key Escape Escape
    sleep 0.5
fi
xdotool key alt+F4
wait "$program" || true
echo "> $(winepath -w "$PRODUCT_DIR/Orvanel.INI" 2>/dev/null)"
iconv -f CP932 -t UTF-8 "$PRODUCT_DIR/Orvanel.INI" 2>/dev/null | tr -d '\r' || echo "(no settings file)"
