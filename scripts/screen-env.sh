#!/usr/bin/env bash
# Functions for a virtual X display (Xvfb, 1024x768 at depth 24 unless told otherwise) to take
# screenshots on. Sourced: it only defines them; an entry script calls start_virtual_screen and, at
# its end, stop_virtual_screen.

# Starts Xvfb with the screen $1 (WIDTHxHEIGHTxDEPTH, default 1024x768x24) on a display number it
# finds free and waits until it is ready; exports DISPLAY and sets SCREENS, the folder the
# screenshots go to (build/screens).
start_virtual_screen() {
    : "${ORVANEL_ROOT:?ORVANEL_ROOT must name the repository}"
    SCREENS="$ORVANEL_ROOT/build/screens"
    mkdir -p "$SCREENS"
    local screen=${1:-1024x768x24} number _
    number=$(mktemp)
    # Xvfb writes the number it took to descriptor 3 once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    VIRTUAL_SCREEN_PID=$!
    for _ in $(seq 100); do
        [ -s "$number" ] && break
        sleep 0.1
    done
    if [ ! -s "$number" ]; then
        rm -f "$number"
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$(tr -d '\n' <"$number")"
    export DISPLAY
    rm -f "$number"
}

# The locale the photographed program runs in, from ORVANEL_SCREENS_LOCALE: "english" (English
# on code page 1252) or unset (the prefix's Japanese on 932). Sets SCREENS_SUFFIX, which the
# photographs' names end with. Call it after use_wine_prefix, which sets the Japanese.
use_screens_locale() {
    SCREENS_SUFFIX=""
    case "${ORVANEL_SCREENS_LOCALE:-}" in
    "") ;;
    english)
        export LC_ALL=C.UTF-8
        SCREENS_SUFFIX=-english
        ;;
    *)
        echo "ORVANEL_SCREENS_LOCALE must be english or unset" >&2
        return 1
        ;;
    esac
    export SCREENS_SUFFIX
}

stop_virtual_screen() {
    if [ -n "${VIRTUAL_SCREEN_PID:-}" ]; then
        kill "$VIRTUAL_SCREEN_PID" 2>/dev/null || true
        wait "$VIRTUAL_SCREEN_PID" 2>/dev/null || true
        VIRTUAL_SCREEN_PID=
    fi
}
