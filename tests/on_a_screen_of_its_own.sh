#!/usr/bin/env bash
# Runs a suite on a screen of its own: an Xvfb screen of the given geometry, shown through Wine's
# virtual desktop of that size, in a Wine prefix of its own for that geometry (kept beside the
# suite once made), under Windows 7 and then Windows 10, with a copy of the program beside a copy
# of the suite. Usage: on_a_screen_of_its_own.sh WIDTHxHEIGHTxDEPTH SUITE_EXE PROGRAM_EXE
set -euo pipefail
geometry=$1
suite=$2
program=$3
if [[ ! $geometry =~ ^([0-9]+x[0-9]+)x[0-9]+$ ]]; then
    echo "the geometry must be WIDTHxHEIGHTxDEPTH, not $geometry" >&2
    exit 2
fi
size=${BASH_REMATCH[1]}
ORVANEL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export ORVANEL_ROOT
source "$ORVANEL_ROOT/scripts/wine-env.sh"
source "$ORVANEL_ROOT/scripts/screen-env.sh"
work="$(cd "$(dirname "$suite")" && pwd)/screen-$geometry"

use_wine_prefix "$work/prefix"
start_virtual_screen "$geometry"
trap 'stop_wineserver; stop_virtual_screen' EXIT
prepare_prefix
wine_reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size"
wineserver -w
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
