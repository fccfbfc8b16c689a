#!/usr/bin/env bash
# Functions that configure and build the product, the test suites and the native suites under
# build/. Sourced: it only defines them; entry scripts call use_build_tree first.

# Sets JOBS, BUILD_SUFFIX and the build folders PRODUCT_DIR, TESTS_DIR and NATIVE_DIR.
# ORVANEL_BUILD_TAG keeps separate build trees apart (e.g. one per working copy or session).
use_build_tree() {
    : "${ORVANEL_ROOT:?ORVANEL_ROOT must name the repository}"
    JOBS=${JOBS:-$(nproc)}
    BUILD_SUFFIX=${ORVANEL_BUILD_TAG:+-$ORVANEL_BUILD_TAG}
    PRODUCT_DIR="$ORVANEL_ROOT/build/product$BUILD_SUFFIX"
    TESTS_DIR="$ORVANEL_ROOT/build/tests$BUILD_SUFFIX"
    NATIVE_DIR="$ORVANEL_ROOT/build/native$BUILD_SUFFIX"
}

# The shipped program: win32 thread model, so it imports nothing newer than Windows 2000 offers.
build_product() {
    cmake -S "$ORVANEL_ROOT" -B "$PRODUCT_DIR" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-win32.cmake" \
        -DJPEG_PREFIX="$JPEG_PREFIX" -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" >/dev/null
    cmake --build "$PRODUCT_DIR" -j"$JOBS" -- --no-print-directory -s
}

# The same sources with the posix-thread-model compilers that GoogleTest needs.
build_tests() {
    cmake -S "$ORVANEL_ROOT" -B "$TESTS_DIR" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-posix.cmake" \
        -DJPEG_PREFIX="$JPEG_PREFIX" -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" -DORVANEL_TESTS=ON >/dev/null
    cmake --build "$TESTS_DIR" -j"$JOBS" -- --no-print-directory -s
}

# The pure parts built natively with AddressSanitizer and UndefinedBehaviorSanitizer.
build_native() {
    cmake -S "$ORVANEL_ROOT" -B "$NATIVE_DIR" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DORVANEL_TESTS=ON \
        -DORVANEL_SANITIZE=ON -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" >/dev/null
    cmake --build "$NATIVE_DIR" -j"$JOBS" -- --no-print-directory -s
}
