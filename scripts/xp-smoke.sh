#!/usr/bin/env bash
# Smoke test of the product under Wine reporting Windows XP, in a prefix of its own
# (build/wine-xp<suffix>): the window opens and closes, and the command-line mode applies a
# JPEG and removes the logon wallpaper again.
# Usage: scripts/xp-smoke.sh [EXE]   (default: the product of ORVANEL_BUILD_TAG's build tree)
set -euo pipefail

# A path given is taken from the folder the script was started in.
exe=${1:+$(realpath -m -- "$1")}
source "$(dirname "$0")/entry.sh"
enter_repository
exe=${exe:-$PRODUCT_DIR/Orvanel.exe}
[ -f "$exe" ] || { echo "xp-smoke: $exe not found (build the product first)" >&2; exit 2; }

unset DISPLAY
use_wine_prefix "$ORVANEL_ROOT/build/wine-xp$BUILD_SUFFIX"
prepare_prefix

readonly LOGON_KEY='HKU\.DEFAULT\Control Panel\Desktop'
readonly COMMAND_TIMEOUT=60
failures=0

fail() {
    echo "xp-smoke: FAIL: $*"
    failures=$((failures + 1))
}

windows_version() {
    wine cmd /c ver </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/.*Windows \([0-9.]*\).*/\1/p'
}

# A logon value's text, or "<absent>".
logon_value() {
    local output
    if ! output=$(wine reg query "$LOGON_KEY" /v "$1" </dev/null 2>/dev/null); then
        echo "<absent>"
        return
    fi
    tr -d '\r' <<<"$output" | iconv -f CP932 -t UTF-8 | sed -n "s/^    $1    REG_SZ    //p"
}

set_logon_value() {
    wine reg add "$LOGON_KEY" /v "$1" /t REG_SZ /d "$2" /f </dev/null >/dev/null 2>&1
}

expect_value() {
    local name=$1 expected=$2 actual
    actual=$(logon_value "$name")
    [ "${actual,,}" = "${expected,,}" ] || fail "$3: $name is '$actual', expected '$expected'"
}

# Runs the program with the given parameters; prints how it ended ("exit code 0" when well).
run_program() {
    local status=0
    (cd "$stage" && timeout "$COMMAND_TIMEOUT" wine "$stage_windows\\Orvanel.exe" "$@" </dev/null >/dev/null 2>&1) ||
        status=$?
    if [ "$status" -eq 124 ]; then echo "no end within $COMMAND_TIMEOUT s"; else echo "exit code $status"; fi
}

start_wineserver
trap stop_wineserver EXIT

# Wine reports Windows XP in this prefix.
[ "$(windows_version)" = 5.1.2600 ] || winecfg -v winxp </dev/null >/dev/null 2>&1
version=$(windows_version)
if [ "$version" != 5.1.2600 ]; then
    echo "xp-smoke: FAIL: Wine reports Windows '$version' after winecfg -v winxp"
    exit 1
fi
echo "xp-smoke: Wine reports Windows XP ($version) in $WINEPREFIX"

# The program and a photo on drive C:, as a user would have them.
stage="$WINEPREFIX/drive_c/orvanel-smoke"
stage_windows='C:\orvanel-smoke'
rm -rf "$stage"
mkdir -p "$stage"
cp "$exe" "$stage/Orvanel.exe"
cp "$JPEG_SOURCE_DIR/testimages/testorig.jpg" "$stage/photo.jpg"

# Without parameters the program opens its window and ends when the window is closed.
tools="$WINEPREFIX/drive_c/orvanel-tools"
mkdir -p "$tools"
i686-w64-mingw32-gcc -O2 -s -static -Wall -o "$tools/close-windows.exe" "$ORVANEL_ROOT/scripts/close-windows.c"
(cd "$stage" && exec wine "$stage_windows\\Orvanel.exe" </dev/null >/dev/null 2>&1) &
started=$!
if ! wine 'C:\orvanel-tools\close-windows.exe' Orvanel.exe "$COMMAND_TIMEOUT" </dev/null 2>/dev/null | tr -d '\r'; then
    fail "Orvanel.exe: no window appeared"
fi
ticks=0
while kill -0 "$started" 2>/dev/null && [ "$ticks" -lt $((COMMAND_TIMEOUT * 5)) ]; do
    sleep 0.2
    ticks=$((ticks + 1))
done
if kill -0 "$started" 2>/dev/null; then
    fail "Orvanel.exe: still running $COMMAND_TIMEOUT s after its windows were asked to close"
    kill "$started"
fi
status=0
wait "$started" || status=$?
[ "$status" -eq 0 ] || fail "Orvanel.exe: exit code $status after closing its window"

# A JPEG on the command line: converted beside the executable, its bitmap written as the
# wallpaper; the display options already in the key stay as they are.
set_logon_value Wallpaper 'C:\before.bmp'
set_logon_value TileWallpaper 0
set_logon_value WallpaperStyle 2
set_logon_value WallpaperOriginX 5
set_logon_value WallpaperOriginY 7
outcome=$(run_program "$stage_windows\\photo.jpg")
if [ "$outcome" != "exit code 0" ]; then
    fail "Orvanel.exe photo.jpg: $outcome"
else
    expect_value Wallpaper "$stage_windows\\Orvanel.bmp" "Orvanel.exe photo.jpg"
    for expected in TileWallpaper=0 WallpaperStyle=2 WallpaperOriginX=5 WallpaperOriginY=7; do
        expect_value "${expected%%=*}" "${expected#*=}" "Orvanel.exe photo.jpg"
    done
    [ "$(head -c 2 "$stage/Orvanel.bmp" 2>/dev/null)" = BM ] || fail "Orvanel.exe photo.jpg: no bitmap Orvanel.bmp"
fi

# /N: no logon wallpaper (an empty text, not a missing value).
outcome=$(run_program /N)
if [ "$outcome" != "exit code 0" ]; then
    fail "Orvanel.exe /N: $outcome"
else
    expect_value Wallpaper "" "Orvanel.exe /N"
    expect_value TileWallpaper 0 "Orvanel.exe /N"
fi

if [ "$failures" -gt 0 ]; then
    echo "xp-smoke: $failures failure(s)"
    exit 1
fi
echo "xp-smoke: passed"
