#!/usr/bin/env bash
# Functions for a virtual X display (Xvfb, 1024x768, depth 24) to take screenshots on. Sourced:
# it only defines them; an entry script calls start_virtual_screen and, at its end,
# stop_virtual_screen.

# Starts Xvfb on a free-looking display number; exports DISPLAY and sets SCREENS, the folder the
# screenshots go to (build/screens).
start_virtual_screen() {
    : "${ORVANEL_ROOT:?ORVANEL_ROOT must name the repository}"
    SCREENS="$ORVANEL_ROOT/build/screens"
    mkdir -p "$SCREENS"
    local display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    VIRTUAL_SCREEN_PID=$!
    export DISPLAY=$display
    sleep 1
}

stop_virtual_screen() {
    if [ -n "${VIRTUAL_SCREEN_PID:-}" ]; then
        kill "$VIRTUAL_SCREEN_PID" 2>/dev/null || true
        VIRTUAL_SCREEN_PID=
    fi
}
