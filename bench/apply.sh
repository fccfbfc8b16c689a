#!/usr/bin/env bash
# Benchmark of the whole command-line apply, "Orvanel.exe PICTURE", under Wine reporting Windows
# XP, 7 and 10, on displays of 32, 16 and 8 bits per pixel, all programs alternated round by round.
#
#   bench/apply.sh [ROUNDS]     (default 9)
#   BENCH_DEPTHS="8" bench/apply.sh 5   (the displays' depths, default "24 16 8")
#
# The apply converts the JPEG into a BMP at the display's depth beside the executable, writes the
# classic logon values and, on Windows 7 and later, prepares and writes that Windows' logon-screen
# picture. The photo is the one bench/convert.sh takes (5640 x 3172 from Debian's MATE
# backgrounds made twice as large, progressive, cached under build/bench/, never committed).
# Each Windows is a copy of the same Orvanel.exe under its own name, given its version by Wine's
# AppDefaults in one prefix:
#   xp            winxp, the anchor: the BMP and the logon values only
#   win7          win7, stretched: also the OEM background picture, the photo covering the screen
#   win7_centred  win7, centred at its own size on the screen's canvas
#   win10         win10, stretched: also the lock-screen picture (the photo's own bytes)
#   start         winxp on the photo shrunk to 16 x 9: Wine's and the program's start-up
# A command-line apply keeps the layout that the logon key holds, so the key's WallpaperStyle is
# set before each run ("2" stretched, "0" not; TileWallpaper "0", no top-left position). The
# displays are Xvfb screens of 1920 x 1080 (depth 24, which Wine shows as 32 bits, depth 16, and
# depth 8, a palette display, where the logon pictures take the full colours the palette's indices
# are made from), each with a wineserver session of its own, shown through Wine's virtual desktop
# of the same size.
# Programs, photo and the prefix (where the logon pictures go) lie on tmpfs. BENCH_PROGRAMS=DIR
# takes Orvanel.exe from DIR instead of this build, to compare two builds. BENCH_ANCHOR=DIR adds
# the Orvanel.exe in DIR as two more programs alternated with the others round by round:
#   anchor_xp     winxp, as xp
#   anchor_win7   win7, stretched, as win7
# and gives xp's and win7's figures of their anchors', measured side by side in the same run.
set -euo pipefail
rounds=${1:-9}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

source bench/fetch_photo.sh
source bench/measure.sh
bench_photos
cache=$BENCH_CACHE

readonly SCREEN=1920x1080
readonly LOGON_KEY='HKU\.DEFAULT\Control Panel\Desktop'
runs=(xp win7 win7_centred win10 start)
declare -A version=([xp]=winxp [win7]=win7 [win7_centred]=win7 [win10]=win10 [start]=winxp)
declare -A style=([xp]=2 [win7]=2 [win7_centred]=0 [win10]=2 [start]=2)
declare -A picture=([xp]=photo.jpg [win7]=photo.jpg [win7_centred]=photo.jpg [win10]=photo.jpg
    [start]=tiny.jpg)

programs=${BENCH_PROGRAMS:-$PRODUCT_DIR}
anchor=${BENCH_ANCHOR:-}
if [ -n "$anchor" ]; then
    runs+=(anchor_xp anchor_win7)
    version+=([anchor_xp]=winxp [anchor_win7]=win7)
    style+=([anchor_xp]=2 [anchor_win7]=2)
    picture+=([anchor_xp]=photo.jpg [anchor_win7]=photo.jpg)
fi
work=$(mktemp -d /dev/shm/orvanel-apply.XXXXXX)
for name in "${runs[@]}"; do
    case $name in
    anchor_*) cp "$anchor/Orvanel.exe" "$work/Orvanel-$name.exe" ;;
    *) cp "$programs/Orvanel.exe" "$work/Orvanel-$name.exe" ;;
    esac
done
cp "$cache/photo-2x.jpg" "$work/photo.jpg"
cp "$cache/tiny.jpg" "$work/tiny.jpg"

unset DISPLAY
use_wine_prefix "$work/prefix"
trap 'stop_wineserver; stop_virtual_screen; rm -rf "$work"' EXIT
cd "$work"
oem_picture="$WINEPREFIX/drive_c/windows/system32/oobe/info/backgrounds/backgroundDefault.jpg"
own_picture="$WINEPREFIX/drive_c/ProgramData/Orvanel/LogonScreen.jpg"

# The logon key's WallpaperStyle for the next run; written only when it changes.
layout_style=
use_layout() {
    [ "$1" = "$layout_style" ] && return
    wine_reg "$LOGON_KEY" /v WallpaperStyle /d "$1"
    layout_style=$1
}

# run ROUND NAME: one timed apply of the program NAME, in the layout it takes.
run() {
    use_layout "${style[$2]}"
    measure "$1" "$2" "Orvanel-$2.exe" "${picture[$2]}"
}

# apply_tiny NAME: an untimed apply of the 16 x 9 photo by program NAME, from no logon pictures;
# sets written to the logon pictures it wrote ("OEM", "own", both or "neither") and oem_checksum.
apply_tiny() {
    rm -f "$oem_picture" "$own_picture"
    use_layout "${style[$1]}"
    wine "Orvanel-$1.exe" tiny.jpg </dev/null >/dev/null 2>&1 || { echo "failed: Orvanel-$1.exe" >&2; exit 1; }
    written=()
    oem_checksum=
    if [ -s "$oem_picture" ]; then
        written+=(OEM)
        oem_checksum=$(md5sum <"$oem_picture")
    fi
    [ -s "$own_picture" ] && written+=(own)
    [ ${#written[@]} -gt 0 ] || written=(neither)
}

# Each copy sees its Windows: XP writes no logon picture, 7 the OEM background (and its own copy),
# 10 only its own lock-screen picture; the stretched and centred Windows 7 pictures differ.
check_versions() {
    local name stretched_checksum screen
    declare -A expected=([xp]=neither [win7]="OEM own" [win7_centred]="OEM own" [win10]=own
        [start]=neither [anchor_xp]=neither [anchor_win7]="OEM own")
    for name in "${runs[@]}"; do
        apply_tiny "$name"
        if [ "${written[*]}" != "${expected[$name]}" ]; then
            echo "Orvanel-$name.exe (${version[$name]}) wrote the logon pictures: ${written[*]}," \
                "expected: ${expected[$name]}; the version did not take effect" >&2
            exit 1
        fi
        case $name in
        win7)
            stretched_checksum=$oem_checksum
            screen=$(identify -format '%wx%h' "$oem_picture")
            [ "$screen" = "$SCREEN" ] ||
                { echo "the logon picture was made for a screen of $screen, not $SCREEN" >&2; exit 1; }
            ;;
        win7_centred)
            [ "$oem_checksum" != "$stretched_checksum" ] ||
                { echo "the centred Windows 7 picture equals the stretched one" >&2; exit 1; }
            ;;
        anchor_win7)
            [ "$oem_checksum" = "$stretched_checksum" ] ||
                { echo "the anchor's Windows 7 picture differs from this build's" >&2; exit 1; }
            ;;
        esac
    done
    echo "  versions: xp and start write no logon picture, win7 and win7_centred the OEM background" \
        "(the two differ; stretched, the 16 x 9 photo gives $screen), win10 only its own" \
        "picture${anchor:+; anchor_xp as xp, anchor_win7 the same OEM background as win7}"
}

# The depth of the BMP that program NAME wrote (its header's bits per pixel).
bitmap_depth() {
    od -An -tu2 -j28 -N2 "Orvanel-$1.bmp" | tr -d ' '
}

# report RESULTS BPP: the figures of one display's runs.
report() {
    awk -v bpp="$2" '
# The rounds of what ("time", "cpu" or "memory") for program, with the same round'"'"'s start-up
# run taken away when subtract is set: sets low, high and returns the median.
function spread(program, what, subtract,   n, r, v, i, j, t) {
    n = 0
    for (r = 1; r <= rounds; r++) {
        if (!((r, program) in seconds)) continue
        if (what == "time") v[++n] = seconds[r, program] - (subtract ? seconds[r, "start"] : 0)
        else if (what == "cpu") v[++n] = cpu[r, program] - (subtract ? cpu[r, "start"] : 0)
        else v[++n] = (kb[r, program] - (subtract ? kb[r, "start"] : 0)) / 1024
    }
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    low = v[1]; high = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function row(label, program, subtract) {
    medianTime[program] = spread(program, "time", subtract)
    printf "  %-36s %6.2f %6.2f %6.2f s", label, low, medianTime[program], high
    medianCpu[program] = spread(program, "cpu", subtract)
    printf "  %6.2f %6.2f %6.2f s", low, medianCpu[program], high
    medianMemory[program] = spread(program, "memory", subtract)
    printf "  %7.1f MB\n", medianMemory[program]
}
function target(limit) {
    return limit == "" ? "" : " (target <= " limit ")"
}
function ratio(program, timeLimit, memoryLimit) {
    printf "  %-36s wall %.2f, CPU %.2f%s; memory %.2f%s\n", program " of xp",
        medianTime[program] / medianTime["xp"], medianCpu[program] / medianCpu["xp"],
        target(timeLimit), medianMemory[program] / medianMemory["xp"], target(memoryLimit)
}
# Program of its anchor build'"'"'s twin, measured in the same rounds.
function ofAnchor(program, limit) {
    printf "  %-36s wall %.2f, CPU %.2f%s; memory %.2f\n", program " of anchor_" program,
        medianTime[program] / medianTime["anchor_" program],
        medianCpu[program] / medianCpu["anchor_" program], target(limit),
        medianMemory[program] / medianMemory["anchor_" program]
}
function table(subtract) {
    row("xp (winxp)", "xp", subtract)
    row("win7 (win7, stretched)", "win7", subtract)
    row("win7_centred (win7, centred)", "win7_centred", subtract)
    row("win10 (win10, stretched)", "win10", subtract)
    if (!subtract) row("start (winxp, 16 x 9 photo)", "start", 0)
    if (anchored) {
        row("anchor_xp (winxp, the anchor build)", "anchor_xp", subtract)
        row("anchor_win7 (win7, the anchor build)", "anchor_win7", subtract)
    }
    ratio("win7", "1.15", "1.05")
    ratio("win7_centred", "", "")
    ratio("win10", "1.05", "")
    if (anchored) {
        ofAnchor("xp", "1.05")
        ofAnchor("win7", "1.05")
    }
}
$1 > 0 {
    seconds[$1, $2] = $3; kb[$1, $2] = $4; cpu[$1, $2] = $5; if ($1 > rounds) rounds = $1
    if ($2 == "anchor_xp") anchored = 1
}
END {
    printf "  %-36s %-22s  %-22s %9s\n", bpp " bpp, the whole apply", "wall min/median/max",
        "CPU min/median/max", "memory"
    table(0)
    print "  start-up taken away (the same round'"'"'s start run)"
    table(1)
}' "$1"
}

# measure_display DEPTH BPP: the rounds on an Xvfb screen of depth DEPTH, where Wine shows BPP bits.
measure_display() {
    local depth=$1 bpp=$2 name got photo_pictures
    start_virtual_screen "${SCREEN}x$depth"
    prepare_prefix
    # The virtual desktop keeps Wine from waiting for a window manager (about 2 s a run); it
    # must be the screen's size, which the logon pictures are made for.
    wine_reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$SCREEN"
    for name in "${runs[@]}"; do
        wine_reg "HKCU\\Software\\Wine\\AppDefaults\\Orvanel-$name.exe" /v Version /d "${version[$name]}"
    done
    wine_reg "$LOGON_KEY" /v TileWallpaper /d 0
    wine reg delete "$LOGON_KEY" /v WallpaperOriginX /f </dev/null >/dev/null 2>&1 || true
    wine reg delete "$LOGON_KEY" /v WallpaperOriginY /f </dev/null >/dev/null 2>&1 || true
    wineserver -w
    start_wineserver
    layout_style=

    echo "$bpp bpp: Xvfb $SCREEN at depth $depth; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
    check_versions
    # Warm-up, untimed: each program's own BMP and logon pictures exist at their full size.
    results=/dev/null
    photo_pictures=
    for name in "${runs[@]}"; do
        run 0 "$name"
        [ "${version[$name]}" != win7 ] || photo_pictures+="${photo_pictures:+; }$name $(identify \
            -format '%w x %h' "$oem_picture"), $(stat -c %s "$oem_picture") bytes"
    done
    for name in "${runs[@]}"; do
        [ "$name" != start ] || continue
        got=$(bitmap_depth "$name")
        [ "$got" = "$bpp" ] ||
            { echo "Orvanel-$name.bmp has $got bits per pixel, expected $bpp" >&2; exit 1; }
    done
    echo "  Wine's display: $bpp bits per pixel (the BMPs' header); the photo's OEM background:" \
        "$photo_pictures"

    results="$cache/apply-results-$bpp.txt"
    : >"$results"
    alternate_rounds "$rounds" "${runs[@]}"
    echo "  load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
    report "$results" "$bpp"
    stop_wineserver
    stop_virtual_screen
}

echo "photo: $(identify -format '%w x %h, %[interlace] interlace' photo.jpg)," \
    "$(stat -c %s photo.jpg) bytes; $rounds rounds; wall and CPU times are per run, memory is max RSS"
# Wine shows depth 24 as 32 bits per pixel.
for depth in ${BENCH_DEPTHS:-24 16 8}; do
    case $depth in
    24) measure_display 24 32 ;;
    16 | 8) measure_display "$depth" "$depth" ;;
    *) echo "no display of depth $depth here (24, 16 or 8)" >&2; exit 1 ;;
    esac
done
echo "took $SECONDS s"
