#!/usr/bin/env bash
# Builds the libFuzzer targets of the pure parts with clang (AddressSanitizer, UBSan, and a
# libjpeg-turbo built from Debian's source with the same instrumentation), seeds their corpora
# and runs them.
#
#   scripts/fuzz.sh                      short pass, about a minute in all (./test.sh runs it)
#   scripts/fuzz.sh --long [SECONDS] [TARGET...]
#                                        long campaign: each target (default: all) for SECONDS
#                                        (default 3600) in one process per core (JOBS=n to change)
#   scripts/fuzz.sh --build              build only
#
# Targets: jpeg_to_bmp, logon_picture, bmp_picture, command_line, extension, settings_integer.
# Corpora grow under build/fuzz<-tag>/corpus/ from run to run; a crash leaves its input in
# build/fuzz<-tag>/crashes/ and fails the run. Seeds: libjpeg-turbo's test images, small real JPEGs
# from two Debian packages (downloaded here, never committed), files made here with libjpeg's cjpeg
# from tiny pictures, small BMP files made here, and the inputs under tests/regressions/.
set -euo pipefail

source "$(dirname "$0")/entry.sh"
enter_repository
FUZZ_DIR="$ORVANEL_ROOT/build/fuzz$BUILD_SUFFIX"
FUZZ_JPEG_PREFIX="$ORVANEL_ROOT/build/deps/libjpeg-turbo-fuzz"
SEED_DIR="$ORVANEL_ROOT/build/fuzz-seeds"
TARGETS=(jpeg_to_bmp logon_picture bmp_picture command_line extension settings_integer)
SANITIZE="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"

# libjpeg-turbo from Debian's source, instrumented like our code so that the fuzzer sees its
# branches and the sanitizers see its reads of our buffers. No SIMD: assembly is not instrumented.
build_fuzz_jpeg() {
    [ -f "$FUZZ_JPEG_PREFIX/lib/libjpeg.a" ] && return 0
    cmake -S "$JPEG_SOURCE_DIR" -B "$ORVANEL_ROOT/build/deps/libjpeg-turbo-fuzz-build" \
        -G "Unix Makefiles" -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_INSTALL_PREFIX="$FUZZ_JPEG_PREFIX" -DCMAKE_INSTALL_LIBDIR="$FUZZ_JPEG_PREFIX/lib" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
    cmake --build "$ORVANEL_ROOT/build/deps/libjpeg-turbo-fuzz-build" -j"$JOBS" >/dev/null
    cmake --install "$ORVANEL_ROOT/build/deps/libjpeg-turbo-fuzz-build" >/dev/null
}

build_fuzzers() {
    build_fuzz_jpeg
    cmake -S "$ORVANEL_ROOT" -B "$FUZZ_DIR" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVANEL_SANITIZE=ON \
        -DORVANEL_FUZZ=ON -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" -DJPEG_INCLUDE_DIR="$FUZZ_JPEG_PREFIX/include" \
        -DJPEG_LIBRARY_RELEASE="$FUZZ_JPEG_PREFIX/lib/libjpeg.a" >/dev/null
    cmake --build "$FUZZ_DIR" -j"$JOBS" -- --no-print-directory -s
}

# Small real JPEGs that Debian packages ship: Python's test pictures (with and without a JFIF
# header) and the pictures of ImageMagick's manual. Skipped quietly when a package is not to be had.
fetch_package_jpegs() {
    local debs="$SEED_DIR/debs" package
    [ -f "$debs/.done" ] && return 0
    mkdir -p "$debs"
    for package in libpython3.11-testsuite imagemagick-6-doc; do
        (cd "$debs" && apt-get download -qq "$package" >/dev/null 2>&1) || continue
    done
    local deb
    for deb in "$debs"/*.deb; do
        [ -f "$deb" ] || continue
        dpkg-deb -x "$deb" "$debs/tree"
        rm -f "$deb"
    done
    touch "$debs/.done"
}

# Tiny pictures turned into every coding process and sampling the decoder supports.
make_crafted_jpegs() {
    local out="$SEED_DIR/crafted" cjpeg="$ORVANEL_ROOT/build/deps/libjpeg-turbo-fuzz-build/cjpeg-static"
    [ -f "$out/.done" ] && return 0
    mkdir -p "$out"
    python3 - "$out" <<'EOF'
import sys
out = sys.argv[1]
for w, h in [(1, 1), (3, 17), (33, 9), (16, 16)]:
    rgb = bytes((x * 37 + y * 11) % 256 if c == 0 else (x * 5) % 256 if c == 1 else (y * 29) % 256
                for y in range(h) for x in range(w) for c in range(3))
    with open(f"{out}/p{w}x{h}.ppm", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + rgb)
EOF
    local picture options n=0
    for picture in "$out"/*.ppm; do
        for options in "" "-grayscale" "-progressive" "-arithmetic" "-restart 1B" \
            "-sample 1x1" "-sample 2x1" "-sample 4x2" "-optimize -quality 100" "-quality 1 -baseline" \
            "-grayscale -progressive" "-arithmetic -progressive" "-dct float -smooth 50"; do
            # shellcheck disable=SC2086
            "$cjpeg" $options -outfile "$out/c$((n++)).jpg" "$picture" 2>/dev/null || true
        done
    done
    rm -f "$out"/*.ppm
    touch "$out/.done"
}

# Small pieces of the real JPEGs, cut without decoding (jpegtran -crop), so that they keep their
# coding process, tables and sampling but decode fast enough for the fuzzer to convert them.
make_real_crops() {
    local out="$SEED_DIR/crops" jpegtran="$ORVANEL_ROOT/build/deps/libjpeg-turbo-fuzz-build/jpegtran-static"
    [ -f "$out/.done" ] && return 0
    mkdir -p "$out"
    local file n=0
    while IFS= read -r -d '' file; do
        "$jpegtran" -copy all -crop 48x40+0+0 -outfile "$out/r$n-a.jpg" "$file" 2>/dev/null || true
        "$jpegtran" -copy none -crop 24x72+9+5 -outfile "$out/r$((n++))-b.jpg" "$file" 2>/dev/null || true
    done < <(find "$JPEG_SOURCE_DIR/testimages" "$SEED_DIR/debs/tree" -type f \
        \( -iname '*.jpg' -o -iname '*.jpeg' \) -size -256k -print0 2>/dev/null | sort -z)
    touch "$out/.done"
}

# The conversion target's inputs: a depth byte, then the JPEG. The test images go in at every
# depth, other files at one depth picked in turn.
seed_jpeg_to_bmp() {
    local corpus=$1 file depth i name
    local -a depths=(0 1 2 3 4 5)
    for file in "$JPEG_SOURCE_DIR"/testimages/*.jpg; do
        for depth in "${depths[@]}"; do
            name="$corpus/test-$(basename "$file")-$depth"
            [ -f "$name" ] || { printf "\\x$(printf %02x "$depth")"; cat "$file"; } >"$name"
        done
    done
    i=0
    while IFS= read -r -d '' file; do
        depth=$((i++ % 6))
        name="$corpus/seed-$(basename "$(dirname "$file")")-$(basename "$file")-$depth"
        [ -f "$name" ] || { printf "\\x$(printf %02x "$depth")"; cat "$file"; } >"$name"
    done < <(find "$SEED_DIR/crafted" "$SEED_DIR/crops" "$SEED_DIR/debs/tree" -type f \
        \( -iname '*.jpg' -o -iname '*.jpeg' \) -size -64k -print0 2>/dev/null | sort -z)
}

# The BMP check's inputs: small files in the layouts GDI reads (core, info and V5 headers,
# palettes, RLE, bit fields, top-down rows).
seed_bmp_picture() {
    python3 - "$1" <<'EOF'
import struct, sys
out = sys.argv[1]
def bmp(name, header, width, height, bits, pixels, compression=0, table=b'', masks=b''):
    if header == 12:
        info = struct.pack('<IHHHH', 12, width, height, 1, bits)
    else:
        info = struct.pack('<IiiHHIIiiII', header, width, height, 1, bits, compression,
                           len(pixels), 2835, 2835, 0, 0)
        info += masks if header > 40 else b''
        info += b'\0' * (header - len(info))
        info += masks if header == 40 else b''
    offset = 14 + len(info) + len(table)
    with open(f"{out}/seed-{name}", "wb") as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + table + pixels)
gray = b''.join(bytes((i, i, i, 0)) for i in range(256))
bmp("info-24", 40, 3, 2, 24, bytes(range(24)))
bmp("core-8", 12, 5, 2, 8, bytes(range(16)), table=b''.join(bytes((i, i, i)) for i in range(256)))
bmp("info-1-top-down", 40, 9, -3, 1, bytes(12), table=b'\0\0\0\0\xff\xff\xff\0')
bmp("rle8", 40, 6, 3, 8, bytes((3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 2, 4, 1, 0, 0, 0, 1)), 1, gray)
bmp("rle4", 40, 6, 2, 4, bytes((4, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1)), 2, gray[:64])
bmp("v5-16-bitfields", 124, 4, 2, 16, bytes(16), 3, masks=struct.pack('<III', 0xF800, 0x7E0, 0x1F))
bmp("info-32-bitfields", 40, 2, 2, 32, bytes(16), 3, masks=struct.pack('<III', 0xFF, 0xFF00, 0xFF0000))
EOF
}

seed_text() {
    local corpus=$1 target=$2 n=0 line
    local -a lines
    case "$target" in
    command_line) lines=('Orvanel.exe' '"C:\My Tools\Orvanel.exe" "C:\My Pics\a b.jpg"' \
        'x "" a.bmp /N' $'x\t\x95\x5c\\a.jpg \x83"q' 'x "C:\a b.jpg') ;;
    extension) lines=('C:\Pics\A.JPG' 'a.tar.jpeg' 'C:\Pics.d\photo' $'C:\\x.d\\\x95\x5c' \
        $'\x95\x5c.jpg' 'C:\' '\\server\share\' 'photo.') ;;
    settings_integer) lines=('290' '-17' '  $1F' '0x80000000' '-$80000000' '2147483648' \
        '12abc' '' $'\t+7') ;;
    esac
    for line in "${lines[@]}"; do
        printf '%s' "$line" >"$corpus/seed-$n"
        n=$((n + 1))
    done
}

prepare_corpora() {
    fetch_package_jpegs
    make_crafted_jpegs
    make_real_crops
    local target
    for target in "${TARGETS[@]}"; do
        mkdir -p "$FUZZ_DIR/corpus/$target"
        if [ "$target" = jpeg_to_bmp ] || [ "$target" = logon_picture ]; then
            seed_jpeg_to_bmp "$FUZZ_DIR/corpus/$target"
        elif [ "$target" = bmp_picture ]; then
            seed_bmp_picture "$FUZZ_DIR/corpus/$target"
        else
            seed_text "$FUZZ_DIR/corpus/$target" "$target"
        fi
        if [ -d "$ORVANEL_ROOT/tests/regressions/$target" ]; then
            cp -n "$ORVANEL_ROOT/tests/regressions/$target"/* "$FUZZ_DIR/corpus/$target/" 2>/dev/null || true
        fi
    done
}

# Keeps a corpus small enough to load in seconds: past 4000 files it is merged down to the inputs
# that still add coverage (every input is run once at the start of each pass).
compact_corpus() {
    local target=$1 corpus="$FUZZ_DIR/corpus/$1"
    [ "$(find "$corpus" -type f | wc -l)" -gt 4000 ] || return 0
    rm -rf "$corpus.merged"
    mkdir -p "$corpus.merged"
    "$FUZZ_DIR/fuzz/${target}_fuzzer" -merge=1 -timeout=30 -rss_limit_mb=2048 \
        "$corpus.merged" "$corpus" >"$FUZZ_DIR/logs-merge-$target.log" 2>&1
    rm -rf "$corpus"
    mv "$corpus.merged" "$corpus"
}

# run_target TARGET SECONDS WORKERS: fuzzes for SECONDS in WORKERS processes sharing the corpus
# and prints the executions done; fails on a crash, a leak, a sanitizer report, a failed check,
# or an input that runs out of memory or time.
run_target() {
    local target=$1 seconds=$2 workers=$3 work="$FUZZ_DIR/runs/$1" dict=()
    rm -rf "$work"
    mkdir -p "$work" "$FUZZ_DIR/crashes/$target"
    [ -f "$ORVANEL_ROOT/fuzz/$target.dict" ] && dict=(-dict="$ORVANEL_ROOT/fuzz/$target.dict")
    compact_corpus "$target"
    local status=0
    (cd "$work" &&
        "$FUZZ_DIR/fuzz/${target}_fuzzer" -jobs="$workers" -workers="$workers" "${dict[@]}" \
            -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$FUZZ_DIR/crashes/$target/" "$FUZZ_DIR/corpus/$target") \
        >"$work/main.log" 2>&1 || status=$?
    local runs
    runs=$(cat "$work"/fuzz-*.log 2>/dev/null | grep -oE 'stat::number_of_executed_units: [0-9]+' |
        awk '{s += $2} END {print s + 0}')
    echo "fuzz $target: $runs executions in ${seconds}s by $workers processes," \
        "corpus $(ls "$FUZZ_DIR/corpus/$target" | wc -l) files"
    if [ "$status" -ne 0 ] || grep -qE '^==[0-9]+==ERROR|check failed|^SUMMARY' "$work"/fuzz-*.log; then
        echo "fuzz $target FAILED (exit $status); logs in $work, inputs in $FUZZ_DIR/crashes/$target:" >&2
        grep -hE 'ERROR|SUMMARY|check failed|Test unit written' "$work"/fuzz-*.log | head -n 20 >&2
        return 1
    fi
}

mode=short
case "${1:-}" in
--long) mode=long; shift; seconds=${1:-3600}; [ "$#" -gt 0 ] && shift ;;
--build) mode=build ;;
esac
build_fuzzers
[ "$mode" = build ] && exit 0
prepare_corpora
failed=0
if [ "$mode" = long ]; then
    [ "$#" -gt 0 ] && TARGETS=("$@")
    for target in "${TARGETS[@]}"; do
        run_target "$target" "$seconds" "$JOBS" || failed=1
    done
else
    run_target jpeg_to_bmp 30 "$JOBS" || failed=1
    for target in logon_picture bmp_picture command_line extension settings_integer; do
        run_target "$target" 10 "$(( (JOBS + 3) / 4 ))" || failed=1
    done
fi
exit "$failed"
