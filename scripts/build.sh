#!/usr/bin/env bash
# Configures and builds the product (and, with "tests", the test suites) under build/ (sourced).
set -euo pipefail

ORVANEL_ROOT=${ORVANEL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
JOBS=${JOBS:-$(nproc)}

# The shipped program: win32 thread model, so it imports nothing newer than Windows 2000 offers.
build_product() {
    cmake -S "$ORVANEL_ROOT" -B "$ORVANEL_ROOT/build/product" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-win32.cmake" \
        -DJPEG_PREFIX="$JPEG_PREFIX" >/dev/null
    cmake --build "$ORVANEL_ROOT/build/product" -j"$JOBS" -- --no-print-directory -s
}

# The same sources with the posix-thread-model compilers that GoogleTest needs.
build_tests() {
    cmake -S "$ORVANEL_ROOT" -B "$ORVANEL_ROOT/build/tests" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-posix.cmake" \
        -DJPEG_PREFIX="$JPEG_PREFIX" -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" -DORVANEL_TESTS=ON >/dev/null
    cmake --build "$ORVANEL_ROOT/build/tests" -j"$JOBS" -- --no-print-directory -s
}
