#!/usr/bin/env bash
# Benchmark of the largest photos: the conversion's photo (bench/fetch_photo.sh, 5640 x 3172)
# made 4 times as large each way by vips (22560 x 12688, 286 megapixels, progressive), converted
# at 32 bits per pixel by the program's own conversion (convert_at_depth.exe, large-address aware
# as Orvanel.exe is) under Wine, ROUNDS times; and made 8 times as large (45120 x 25376,
# 1.1 gigapixels), whose decoding does not fit in a 32-bit program's memory, once at 32, 16 and 8
# bits, for the error it gives. It prints the 286-megapixel photo's median wall time, CPU time and
# memory (max RSS) and the larger one's error texts.
# Usage: bench/large_photo.sh [ROUNDS]   (default 3)
set -euo pipefail
rounds=${1:-3}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

source bench/fetch_photo.sh
source bench/measure.sh
bench_photos
# made_larger FACTOR: the photo made FACTOR times as large each way, progressive, cached.
made_larger() {
    local photo="$BENCH_CACHE/photo-${1}x-vips.jpg"
    if [ ! -s "$photo" ]; then
        vips resize "$BENCH_CACHE/photo.jpg" "$photo.part.jpg[Q=90,interlace]" "$1"
        mv "$photo.part.jpg" "$photo"
    fi
    echo "$photo"
}
work=$(mktemp -d /dev/shm/orvanel-large.XXXXXX)
cp "$PRODUCT_DIR/bench/convert_at_depth.exe" "$work/"
cp "$(made_larger 4)" "$work/large.jpg"
cp "$(made_larger 8)" "$work/huge.jpg"

unset DISPLAY
use_wine_prefix "${WINEPREFIX:-$ORVANEL_ROOT/build/wine-bench$BUILD_SUFFIX}"
prepare_prefix
start_wineserver
trap 'stop_wineserver; rm -rf "$work"' EXIT
cd "$work"

results=$work/results.txt
: >"$results"
for ((round = 1; round <= rounds; round++)); do
    measure "$round" large convert_at_depth.exe large.jpg large.bmp 32
done
echo "photo: $(vipsheader large.jpg | cut -d: -f2-), $(stat -c %s large.jpg) bytes;" \
    "$rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
$1 > 0 { n++; wall[n] = $3; memory[n] = $4 / 1024; cpu[n] = $5 }
function median(v,    i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
END { printf "large, 32 bpp: wall %.2f s  CPU %.2f s  memory %.1f MB\n", median(wall), median(cpu), median(memory) }
' "$results"
echo "the bitmap: $(stat -c %s large.bmp) bytes"
rm -f large.bmp
echo "photo: $(vipsheader huge.jpg | cut -d: -f2-), $(stat -c %s huge.jpg) bytes"
for bits in 32 16 8; do
    status=0
    /usr/bin/time -q -f "%e s, %M kB" -o usage.txt wine convert_at_depth.exe huge.jpg huge.bmp "$bits" \
        </dev/null >/dev/null 2>error.txt || status=$?
    echo "huge, $bits bpp: exit code $status after $(cat usage.txt);" \
        "error: $(iconv -f CP932 -t UTF-8 error.txt)"
    [ ! -e huge.bmp ] || echo "huge.bmp was left behind" >&2
done
