#!/usr/bin/env bash
# Sets up, builds and runs every test: the Windows suites under Wine through CTest.
# Arguments go to ctest (e.g. ./test.sh -R Registry).
set -euo pipefail
source "$(dirname "$0")/scripts/entry.sh"
enter_repository
# The formatting of the sources and the scripts' shellcheck findings, before anything builds.
scripts/check-style.sh
build_product
scripts/check-imports.sh "$PRODUCT_DIR/Orvanel.exe" "$PRODUCT_DIR/OrvanelInstaller.dll"
build_tests
build_native
(cd "$NATIVE_DIR" && ctest --output-on-failure --timeout 120 -j"$(nproc)" "$@")
# A short fuzz pass of the pure parts (about a minute; scripts/fuzz.sh --long for campaigns),
# skipped when ctest arguments pick particular tests.
if [ "$#" -eq 0 ]; then scripts/fuzz.sh; fi
unset DISPLAY
use_wine_prefix "$ORVANEL_ROOT/build/wine-test$BUILD_SUFFIX"
prepare_prefix
start_wineserver
trap stop_wineserver EXIT

cd "$TESTS_DIR"
ctest --output-on-failure --timeout 120 -j"$(nproc)" "$@"
"$ORVANEL_ROOT/scripts/xp-smoke.sh" "$PRODUCT_DIR/Orvanel.exe"
# The logon-screen suite under each Windows version Wine can report, 32- and 64-bit.
if [ "$#" -eq 0 ]; then
    "$ORVANEL_ROOT/scripts/logon-screen-versions.sh" "$TESTS_DIR/tests/logon_screen_tests.exe"
fi
# Two release builds from fresh clones must be byte-identical (skipped like the fuzz pass).
if [ "$#" -eq 0 ]; then "$ORVANEL_ROOT/scripts/check-reproducible.sh"; fi
