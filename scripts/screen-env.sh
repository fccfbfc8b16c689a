#!/usr/bin/env bash
# A virtual X display (Xvfb, 1024x768, depth 24) and a Wine prefix for screenshots (sourced):
# sets DISPLAY, WINEPREFIX and SCREENS (build/screens), and ends both when the script exits.
set -euo pipefail

SCREENS="$ORVANEL_ROOT/build/screens"
mkdir -p "$SCREENS"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
export WINEPREFIX="$ORVANEL_ROOT/build/wine-screens$BUILD_SUFFIX"
sleep 1
source "$ORVANEL_ROOT/scripts/wine-env.sh"
start_wineserver
trap 'stop_wineserver; kill "$xvfb_pid" 2>/dev/null || true' EXIT
