#!/usr/bin/env bash
# Runs a suite on a palette display: an Xvfb screen of 1024 x 768 at depth 8 of its own, shown
# through Wine's virtual desktop of that size, in a Wine prefix of its own (kept beside the suite
# once made), under Windows 7 and then Windows 10, with a copy of the program beside a copy of
# the suite. Usage: on_a_palette_display.sh SUITE_EXE PROGRAM_EXE
set -euo pipefail
suite=$1
program=$2
ORVANEL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export ORVANEL_ROOT
source "$ORVANEL_ROOT/scripts/wine-env.sh"
source "$ORVANEL_ROOT/scripts/screen-env.sh"
work="$(cd "$(dirname "$suite")" && pwd)/palette-display"

use_wine_prefix "$work/prefix"
start_virtual_screen 1024x768x8
trap 'stop_wineserver; stop_virtual_screen' EXIT
prepare_prefix
mkdir -p "$work/program"
cp "$program" "$suite" "$work/program/"
start_wineserver
status=0
for version in win7 win10; do
    wine_reg 'HKCU\Software\Wine' /v Version /d "$version"
    echo "Windows reported: $version"
    ORVANEL_PROGRAM="$work/program/$(basename "$program")" \
        wine "$work/program/$(basename "$suite")" --gtest_brief=1 </dev/null || status=1
done
exit "$status"
