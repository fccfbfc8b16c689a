#!/usr/bin/env bash
# Benchmark of the Windows 7 logon picture: preparing the large photo for a 1920 x 1080 screen
# (DCT-scaled decoding, area-averaged cover scaling, the quality search under 256,000 bytes)
# against the classic conversion of the same photo into a 32-bit bitmap, alternated in one
# process under Wine. The same photo transcoded losslessly to sequential (baseline) coding by
# jpegtran shows what the DCT scaling saves where the progressive file's entropy decoding does
# not dominate.
# Usage: bench/logon_screen.sh [ROUNDS]   (default 7; medians are reported)
set -euo pipefail
rounds=${1:-7}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

work="$ORVANEL_ROOT/build/bench$BUILD_SUFFIX"
mkdir -p "$work"
source bench/fetch_photo.sh
fetch_photo "$work"
cp "$PRODUCT_DIR/bench/logon_screen_bench.exe" "$JPEG_PREFIX/bin/jpegtran.exe" "$work/"

export WINEPREFIX=${WINEPREFIX:-$ORVANEL_ROOT/build/wine-bench$BUILD_SUFFIX}
unset DISPLAY
start_wineserver
trap stop_wineserver EXIT
cd "$work"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -s photo-sequential.jpg ] ||
    wine jpegtran.exe -optimize -outfile photo-sequential.jpg photo.jpg </dev/null
for picture in photo.jpg photo-sequential.jpg; do
    echo "$picture ($(stat -c %s "$picture") bytes):"
    wine logon_screen_bench.exe "$picture" 1920 1080 "$rounds" </dev/null
done
rm -f bench-classic.bmp
