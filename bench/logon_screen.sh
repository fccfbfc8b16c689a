#!/usr/bin/env bash
# Benchmark of the Windows 7 logon picture taken from the conversion's one decoding: the large
# photo converted into a bitmap at 32 and at 16 bits per pixel while its rows make the canvas
# covering a 1920 x 1080 screen and the quality search finds the picture under 256,000 bytes,
# against the same conversion alone, alternated in one process under Wine
# (bench/logon_screen_bench.cpp). The process's start-up and the logon values are left out, so
# this shows what the picture itself costs.
# Usage: bench/logon_screen.sh [ROUNDS]   (default 7)
set -euo pipefail
rounds=${1:-7}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

source bench/fetch_photo.sh
source bench/work_folder.sh
bench_photos
enter_work_folder logon-bench "$PRODUCT_DIR/bench/logon_screen_bench.exe"
echo "photo: $(stat -c %s photo.jpg) bytes; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for depth in 32 16; do
    wine logon_screen_bench.exe photo.jpg 1920 1080 "$depth" "$rounds" </dev/null
done
