#!/usr/bin/env bash
# Benchmark of the picture conversion under Wine, at 32, 24, 16 and 8 bits per pixel, against
# libjpeg-turbo's djpeg from the same library build and against the decode-only limit (djpeg
# decoding the same picture with the same settings to nothing), all alternated in one run.
#
#   bench/convert.sh [ROUNDS]     (default 9)
#
# The picture is a real 5640 x 3172 progressive photo from Debian's MATE backgrounds made twice
# as large with ImageMagick (cached under build/bench/, never committed), so that Wine's start-up
# weighs little against the work. Programs, picture and outputs lie on tmpfs, so that the disk's
# write-back does not time the runs. Each program's start-up is taken away by subtracting, round
# by round, its run on the same photo shrunk to 16 x 9. The depths come from convert_at_depth.exe,
# the program's own conversion at a named depth; Orvanel.exe itself converts at the display's
# depth, 32 bits on Wine's null driver, and then also prepares the logon picture of the Windows
# that Wine reports (Windows 7 under Wine 8). The same photo transcoded losslessly to sequential (baseline)
# coding by jpegtran shows the memory of a picture libjpeg decodes row by row. BENCH_PROGRAMS=DIR
# takes Orvanel.exe and convert_at_depth.exe from DIR instead of this build, to compare two builds.
set -euo pipefail
rounds=${1:-9}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

source bench/fetch_photo.sh
source bench/measure.sh
source bench/work_folder.sh
bench_photos
cache=$BENCH_CACHE

programs=${BENCH_PROGRAMS:-$PRODUCT_DIR}
enter_work_folder bench "$programs/Orvanel.exe" "$JPEG_PREFIX/bin/djpeg.exe" \
    "$JPEG_PREFIX/bin/jpegtran.exe" "$cache/tiny.jpg"
cp "$programs/convert_at_depth.exe" . 2>/dev/null || cp "$programs/bench/convert_at_depth.exe" .
sequential_photo

results="$cache/results.txt"
: >"$results"

djpeg_8bit=(-colors 236 -dither fs)
# NAME_photo converts the photo, NAME_tiny the shrunk one; a program's start-up is its _tiny run.
runs=(product_photo product_tiny ours32_photo ours24_photo ours16_photo ours8_photo ours_tiny
    djpeg_photo djpeg8_photo limit_photo limit8_photo djpeg_tiny sequential32_photo)
run() {
    case $2 in
    product_photo) measure "$@" Orvanel.exe photo.jpg ;;
    product_tiny) measure "$@" Orvanel.exe tiny.jpg ;;
    ours*_photo) measure "$@" convert_at_depth.exe photo.jpg "ours${2//[!0-9]/}.bmp" "${2//[!0-9]/}" ;;
    ours_tiny) measure "$@" convert_at_depth.exe tiny.jpg ours_tiny.bmp 32 ;;
    sequential32_photo) measure "$@" convert_at_depth.exe sequential.jpg sequential32.bmp 32 ;;
    djpeg_photo) measure "$@" djpeg.exe -dct float -bmp -outfile djpeg.bmp photo.jpg ;;
    djpeg8_photo) measure "$@" djpeg.exe -dct float -bmp "${djpeg_8bit[@]}" -outfile djpeg8.bmp photo.jpg ;;
    limit_photo) measure "$@" djpeg.exe -dct float -pnm -outfile nul photo.jpg ;;
    limit8_photo) measure "$@" djpeg.exe -dct float "${djpeg_8bit[@]}" -pnm -outfile nul photo.jpg ;;
    djpeg_tiny) measure "$@" djpeg.exe -dct float -bmp -outfile djpeg_tiny.bmp tiny.jpg ;;
    esac
}
run 0 ours32_photo # warm-up: page cache, prefix
alternate_rounds "$rounds" "${runs[@]}"

echo "photo: $(identify -format '%w x %h, %[interlace] interlace' photo.jpg)," \
    "$(stat -c %s photo.jpg) bytes; $rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Wine reports $(wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v ProductName </dev/null 2>/dev/null |
    sed -n 's/.*REG_SZ *//p' | tr -d '\r'): Orvanel.exe also prepares that version's logon picture"
echo "24-bit pixels equal djpeg's: $(cmp -s -i 54 ours24.bmp djpeg.bmp && echo yes || echo NO)"
echo "sequential photo: $(stat -c %s sequential.jpg) bytes; its pixels equal the progressive's:" \
    "$(cmp -s sequential32.bmp ours32.bmp && echo yes || echo NO)"
echo "outputs: $(for d in 32 24 16 8; do echo -n "$d $(md5sum <"ours$d.bmp" | cut -c1-12)  "; done)"
echo "wall and CPU times are per round, the start-up (the run on the 16 x 9 photo) taken away;" \
    "memory is max RSS, the start-up's taken away"
awk -v sequentialMegabytes="$(stat -c %s sequential.jpg | awk '{ print $1 / 1048576 }')" '
# The rounds of what ("time", "cpu" or "memory") for program, its start-up taken away: sets low,
# high and returns the median.
function spread(program, start, what,   n, r, v, i, j, t) {
    n = 0
    for (r = 1; r <= rounds; r++) {
        if (!((r, program "_photo") in seconds)) continue
        if (what == "time") v[++n] = seconds[r, program "_photo"] - seconds[r, start "_tiny"]
        else if (what == "cpu") v[++n] = cpu[r, program "_photo"] - cpu[r, start "_tiny"]
        else v[++n] = (kb[r, program "_photo"] - kb[r, start "_tiny"]) / 1024
    }
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    low = v[1]; high = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function row(label, program, start) {
    medianTime[program] = spread(program, start, "time")
    printf "  %-38s %6.2f %6.2f %6.2f s", label, low, medianTime[program], high
    medianCpu[program] = spread(program, start, "cpu")
    printf "  %6.2f %6.2f %6.2f s", low, medianCpu[program], high
    medianMemory[program] = spread(program, start, "memory")
    printf "  %7.1f MB\n", medianMemory[program]
}
function ratios(program, anchor, limit, fast) {
    printf "  %-38s wall %.2f, CPU %.2f of djpeg (target <= %s); wall %.2f, CPU %.2f of the limit" \
        " (target <= %s); memory %.2f of djpeg (target <= %s)\n", "ratios",
        medianTime[program] / medianTime[anchor], medianCpu[program] / medianCpu[anchor],
        fast ? "0.85" : "1.00", medianTime[program] / medianTime[limit],
        medianCpu[program] / medianCpu[limit], fast ? "1.15" : "-",
        medianMemory[program] / medianMemory[anchor], anchor == "djpeg" ? "0.65" : "1.00"
}
$1 > 0 { seconds[$1, $2] = $3; kb[$1, $2] = $4; cpu[$1, $2] = $5; if ($1 > rounds) rounds = $1 }
END {
    printf "  %-38s %-22s  %-22s %9s\n", "", "wall min/median/max", "CPU min/median/max", "memory"
    print "32 bpp"
    row("Orvanel.exe PICTURE, logon picture too", "product", "product")
    row("convert_at_depth 32", "ours32", "ours")
    row("djpeg -bmp (24-bit file)", "djpeg", "djpeg")
    row("decode-only limit (-pnm to nul)", "limit", "djpeg")
    ratios("ours32", "djpeg", "limit", 1)
    print "24 bpp"
    row("convert_at_depth 24", "ours24", "ours")
    ratios("ours24", "djpeg", "limit", 1)
    print "16 bpp"
    row("convert_at_depth 16", "ours16", "ours")
    ratios("ours16", "djpeg", "limit", 0)
    print "8 bpp (236 colours, two-pass, Floyd-Steinberg)"
    row("convert_at_depth 8", "ours8", "ours")
    row("djpeg -bmp -colors 236 -dither fs", "djpeg8", "djpeg")
    row("decode-only limit, same colours", "limit8", "djpeg")
    ratios("ours8", "djpeg8", "limit8", 0)
    print "32 bpp, the photo in sequential coding"
    row("convert_at_depth 32", "sequential32", "ours")
    printf "  %-38s %.1f MB above the file'"'"'s %.1f MB (a row batch is 0.25 MB)\n", "memory",
        medianMemory["sequential32"] - sequentialMegabytes, sequentialMegabytes
}' "$results"
