#!/usr/bin/env bash
# Benchmark of a photo that stands by its Exif Orientation: the conversion's large progressive
# photo (bench/fetch_photo.sh) and the same file with an Exif segment whose only tag is
# Orientation 6 (turned a quarter clockwise), its sequential form by jpegtran and the photo made
# the size of a phone camera's (4032 x 3024, sequential) likewise, converted at 32 and 8 bits per pixel by the program's own conversion (convert_at_depth.exe,
# which prepares no logon picture, as on XP), all alternated in one run under Wine. It prints the
# median wall time, CPU time and memory (max RSS) of each and the tagged file's ratios to the
# untagged one's. BENCH_ANCHOR=DIR adds the tagged files' runs of the convert_at_depth.exe under
# DIR/bench (another build's product folder), as anchor_NAME, alternated with the others.
# Usage: bench/orientation.sh [ROUNDS]   (default 5)
set -euo pipefail
rounds=${1:-5}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

source bench/fetch_photo.sh
source bench/measure.sh
source bench/work_folder.sh
bench_photos
enter_work_folder orientation "$PRODUCT_DIR/bench/convert_at_depth.exe" "$JPEG_PREFIX/bin/jpegtran.exe"
sequential_photo
# The Exif segment right after the start-of-image marker: "Exif", a little-endian TIFF header
# and one directory entry, Orientation (0x0112), SHORT, 6.
tag() {
    {
        head -c 2 "$1"
        printf '\377\341\000\042Exif\000\000II*\000\010\000\000\000\001\000'
        printf '\022\001\003\000\001\000\000\000\006\000\000\000\000\000\000\000'
        tail -c +3 "$1"
    } >"$2"
}
# A phone camera's size: the photo made 4032 x 3024, sequential, 4:2:0.
convert photo.jpg -resize '4032x3024!' -quality 90 -sampling-factor 2x2 phone.jpg
tag photo.jpg photo-6.jpg
tag sequential.jpg sequential-6.jpg
tag phone.jpg phone-6.jpg

results=$work/results.txt
: >"$results"
# Each run is named FILE_BITS.
runs=(photo_32 photo-6_32 photo_8 photo-6_8 sequential_32 sequential-6_32 phone_32 phone-6_32)
if [ -n "${BENCH_ANCHOR:-}" ]; then
    cp "$BENCH_ANCHOR/bench/convert_at_depth.exe" anchor_convert.exe
    runs+=(anchor_photo-6_32 anchor_photo-6_8 anchor_sequential-6_32 anchor_phone-6_32)
fi
run() {
    local program=convert_at_depth.exe file=${2#anchor_}
    [ "$file" = "$2" ] || program=anchor_convert.exe
    measure "$1" "$2" "$program" "${file%_*}.jpg" "$2.bmp" "${2##*_}"
}
run 0 photo_32 # warm-up: page cache, prefix
alternate_rounds "$rounds" "${runs[@]}"
echo "photo: $(identify -format '%w x %h' photo.jpg), $(stat -c %s photo.jpg) bytes;" \
    "$rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "the tagged bitmap is $(identify -format '%w x %h' photo-6_32.bmp)"
awk -v names="${runs[*]}" '
function median(values, count,    i, j, t) {
    for (i = 1; i <= count; i++)
        for (j = i + 1; j <= count; j++)
            if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
}
$1 > 0 { n[$2]++; wall[$2, n[$2]] = $3; memory[$2, n[$2]] = $4 / 1024; cpu[$2, n[$2]] = $5 }
END {
    count = split(names, name_of, " ")
    for (k = 1; k <= count; k++) {
        name = name_of[k]
        for (i = 1; i <= n[name]; i++) { w[i] = wall[name, i]; m[i] = memory[name, i]; c[i] = cpu[name, i] }
        mw[name] = median(w, n[name]); mm[name] = median(m, n[name]); mc[name] = median(c, n[name])
        printf "%-18s wall %6.2f s  CPU %6.2f s  memory %7.1f MB\n", name, mw[name], mc[name], mm[name]
    }
    for (k = 1; k <= count; k++) {
        tagged = name_of[k]; plain = tagged
        sub(/^anchor_/, "", plain)
        if (sub(/-6_/, "_", plain) == 0) continue
        printf "%-18s of %-12s wall %.3f  CPU %.3f  memory %.3f\n", tagged, plain,
            mw[tagged] / mw[plain], mc[tagged] / mc[plain], mm[tagged] / mm[plain]
    }
}' "$results"
