#!/usr/bin/env bash
# Soak: applies a real JPEG 1,000 times in one process (conversion and logon values) and runs
# Orvanel.exe PICTURE 1,000 times, then reports whether handle, GDI-object and memory counts
# stayed flat. Not part of ./test.sh; it takes several minutes.
#   scripts/soak.sh [COUNT]      (default 1000; ORVANEL_BUILD_TAG as for test.sh)
# Uses a Wine prefix of its own (build/wine-soak<-tag>), so the logon key it writes is its own.
set -euo pipefail
count=${1:-1000}

source "$(dirname "$0")/entry.sh"
enter_repository
build_product
build_tests
cmake --build "$TESTS_DIR" --target hardening_soak_probe -- --no-print-directory -s

unset DISPLAY
use_wine_prefix "$ORVANEL_ROOT/build/wine-soak$BUILD_SUFFIX"
prepare_prefix
start_wineserver
trap stop_wineserver EXIT

work="$ORVANEL_ROOT/build/soak$BUILD_SUFFIX"
rm -rf "$work"
mkdir -p "$work/app"
cp "$PRODUCT_DIR/Orvanel.exe" "$work/app/"
cp "$JPEG_SOURCE_DIR/testimages/testorig.jpg" "$work/photo.jpg"
probe="$TESTS_DIR/tests/hardening_soak_probe.exe"
win() { winepath -w "$1" 2>/dev/null; }

# The prefix's wineserver: the one whose working folder is this prefix's server folder.
server_pid() {
    local name p device inode
    read -r device inode < <(stat -c '%d %i' "$WINEPREFIX")
    name=$(printf 'server-%x-%x' "$device" "$inode")
    for p in $(pgrep -x 'wineserver(32|64)?'); do
        case "$(readlink "/proc/$p/cwd")" in */"$name") echo "$p"; return ;; esac
    done
}
server_counts() {
    local pid
    pid=$(server_pid)
    [ -n "$pid" ] || { echo "wineserver not found"; return; }
    echo "wineserver: $(grep VmRSS "/proc/$pid/status" | tr -s ' \t' ' '), $(ls "/proc/$pid/fd" | wc -l) open files"
}
folder_state() {
    echo "folder: $(ls "$work/app" | tr '\n' ' ')($(stat -c %s "$work/app/Orvanel.bmp" 2>/dev/null || echo no) bytes of bitmap)"
}

status=0
echo "== $count applies in one process"
(cd "$work" && wine "$probe" inprocess "$count" "$(win "$work/photo.jpg")" </dev/null) || status=1

echo "== $count runs of Orvanel.exe PICTURE"
wine "$work/app/Orvanel.exe" "$(win "$work/photo.jpg")" </dev/null || status=1
server_counts
folder_state
start=$(date +%s)
wine "$probe" commandline "$count" "$(win "$work/app/Orvanel.exe")" "$(win "$work/photo.jpg")" \
    </dev/null || status=1
echo "$(( ($(date +%s) - start) * 1000 / count )) ms a run"
server_counts
folder_state
show_logon_values
exit "$status"
