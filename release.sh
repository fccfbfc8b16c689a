#!/usr/bin/env bash
# Builds the release: build/dist/Orvanel-<version>.zip (CPack's ZIP generator), the Windows
# Installer package build/dist/Orvanel-<version>.msi (wixl, release/build_msi.py) and a SHA-256
# file for each. The zip's entry times are the last commit's (SOURCE_DATE_EPOCH), so the same commit
# gives the same bytes wherever and whenever it is built (scripts/check-reproducible.sh).
set -euo pipefail
cd "$(dirname "$0")"
export ORVANEL_ROOT=$PWD

source scripts/setup.sh
setup_machine
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
release_dir="$ORVANEL_ROOT/build/release"
dist_dir="$ORVANEL_ROOT/build/dist"
cmake -S "$ORVANEL_ROOT" -B "$release_dir" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-win32.cmake" \
    -DJPEG_PREFIX="$JPEG_PREFIX" -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" >/dev/null
cmake --build "$release_dir" -j"${JOBS:-$(nproc)}" -- --no-print-directory -s
mkdir -p "$dist_dir"
# A zip entry's date is local time: UTC makes it the same in every time zone.
(cd "$release_dir" && TZ=UTC cpack -G ZIP -B "$dist_dir" >/dev/null)
rm -rf "$dist_dir/_CPack_Packages"
msi=$(cd "$release_dir" && ls Orvanel-*.msi)
cp "$release_dir/$msi" "$dist_dir/$msi"
(cd "$dist_dir" && sha256sum "$msi" >"$msi.sha256")
(cd "$dist_dir" && sha256sum --check --quiet Orvanel-*.zip.sha256 "$msi.sha256")
ls "$dist_dir"/Orvanel-*.zip "$dist_dir"/Orvanel-*.zip.sha256 "$dist_dir/$msi" "$dist_dir/$msi.sha256"
