#!/usr/bin/env bash
# Benchmark of the picture conversion: Orvanel.exe against libjpeg-turbo's djpeg (same library
# build, -dct float -bmp) on a large photo, both under Wine, alternated in one run. Each
# program's run without the work (Orvanel.exe applying a .bmp path, djpeg.exe -version) is
# subtracted to compare the conversion itself, in wall time and peak memory (max RSS).
# Usage: bench/convert.sh [ROUNDS]   (default 5; medians are reported)
set -euo pipefail
cd "$(dirname "$0")/.."
export ORVANEL_ROOT=$PWD
rounds=${1:-5}

source scripts/setup.sh
source scripts/build.sh
source scripts/wine-env.sh
setup_machine
use_build_tree
build_product
[ -x /usr/bin/time ] || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time

work="$ORVANEL_ROOT/build/bench$BUILD_SUFFIX"
mkdir -p "$work"
source bench/fetch_photo.sh
fetch_photo "$work"
cp "$PRODUCT_DIR/Orvanel.exe" "$JPEG_PREFIX/bin/djpeg.exe" "$work/"

unset DISPLAY
use_wine_prefix "${WINEPREFIX:-$ORVANEL_ROOT/build/wine-bench$BUILD_SUFFIX}"
prepare_prefix
start_wineserver
trap stop_wineserver EXIT
cd "$work"

results="$work/results.txt"
: >"$results"
# measure NAME COMMAND...: appends "NAME seconds kilobytes" (wall time, max RSS).
measure() {
    local name=$1 start end
    shift
    start=$(date +%s.%N)
    /usr/bin/time -f %M -o rss.txt timeout 300 wine "$@" </dev/null >/dev/null 2>&1 ||
        { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$name $(awk "BEGIN { print $end - $start }") $(cat rss.txt)" >>"$results"
}

runs=(orvanel_photo djpeg_photo orvanel_base djpeg_base)
run() {
    case $1 in
    orvanel_photo) measure "$1" Orvanel.exe photo.jpg ;;
    djpeg_photo) measure "$1" djpeg.exe -dct float -bmp -outfile djpeg.bmp photo.jpg ;;
    orvanel_base) measure "$1" Orvanel.exe no-conversion.bmp ;;
    djpeg_base) measure "$1" djpeg.exe -version ;;
    esac
}
run orvanel_photo # warm-up: file cache, prefix
for ((round = 0; round < rounds; round++)); do
    for ((i = 0; i < ${#runs[@]}; i++)); do
        run "${runs[(i + round) % ${#runs[@]}]}"
    done
done
tail -n +2 "$results" >"$results.kept"

echo "photo: $(stat -c %s photo.jpg) bytes; Orvanel.bmp: $(stat -c %s Orvanel.bmp) bytes;" \
    "djpeg.bmp: $(stat -c %s djpeg.bmp) bytes; $rounds rounds, medians"
awk '
function median(name, column,   n, i, j, t, v) {
    n = 0
    for (i = 1; i <= count; i++) if (names[i] == name) v[++n] = values[i, column]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{ count++; names[count] = $1; values[count, 2] = $2; values[count, 3] = $3 }
END {
    for (p = 0; p < 2; p++) {
        prog = p ? "djpeg" : "orvanel"
        t[prog, "photo"] = median(prog "_photo", 2); m[prog, "photo"] = median(prog "_photo", 3) / 1024
        t[prog, "base"] = median(prog "_base", 2); m[prog, "base"] = median(prog "_base", 3) / 1024
    }
    printf "%-28s %12s %12s\n", "", "Orvanel.exe", "djpeg.exe"
    printf "%-28s %10.3f s %10.3f s\n", "whole run on the photo", t["orvanel", "photo"], t["djpeg", "photo"]
    printf "%-28s %10.3f s %10.3f s\n", "run without the work", t["orvanel", "base"], t["djpeg", "base"]
    ct_o = t["orvanel", "photo"] - t["orvanel", "base"]; ct_d = t["djpeg", "photo"] - t["djpeg", "base"]
    printf "%-28s %10.3f s %10.3f s   ratio %.2f (target <= 1.0)\n", "conversion time", ct_o, ct_d, ct_o / ct_d
    printf "%-28s %9.1f MB %9.1f MB\n", "peak memory on the photo", m["orvanel", "photo"], m["djpeg", "photo"]
    printf "%-28s %9.1f MB %9.1f MB\n", "peak memory without work", m["orvanel", "base"], m["djpeg", "base"]
    cm_o = m["orvanel", "photo"] - m["orvanel", "base"]; cm_d = m["djpeg", "photo"] - m["djpeg", "base"]
    printf "%-28s %9.1f MB %9.1f MB   ratio %.2f (target <= 0.7)\n", "conversion memory", cm_o, cm_d, cm_o / cm_d
}' "$results.kept"
