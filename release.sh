#!/usr/bin/env bash
# Builds the release: build/dist/Orvanel-<version>.zip (CPack's ZIP generator), the Windows
# Installer package build/dist/Orvanel-<version>.msi (wixl, release/build_msi.py) and a SHA-256
# file for each. The zip's entry times are the last commit's (SOURCE_DATE_EPOCH), so the same commit
# gives the same bytes wherever and whenever it is built (scripts/check-reproducible.sh). With
# ORVANEL_SIGN_PFX (and ORVANEL_SIGN_PASSWORD, ORVANEL_SIGN_TIMESTAMP_URL) the executable, the
# custom action and the package are signed (release/sign.sh); signatures carry their own time.
# ORVANEL_HOMEPAGE is the publisher's home page: the Help menu's and Add/Remove Programs' link.
set -euo pipefail
source "$(dirname "$0")/scripts/entry.sh"
enter_repository
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
release_dir="$ORVANEL_ROOT/build/release"
dist_dir="$ORVANEL_ROOT/build/dist"
cmake -S "$ORVANEL_ROOT" -B "$release_dir" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-win32.cmake" \
    -DJPEG_PREFIX="$JPEG_PREFIX" -DJPEG_SOURCE_DIR="$JPEG_SOURCE_DIR" \
    -DORVANEL_HOMEPAGE="${ORVANEL_HOMEPAGE:-}" >/dev/null
# Binaries an earlier signed build left are linked again, so that an unsigned build is the same
# as ever.
signed_marker="$release_dir/signed-binaries"
if [ -f "$signed_marker" ]; then
    rm -f "$release_dir/Orvanel.exe" "$release_dir/OrvanelInstaller.dll" "$signed_marker"
fi
cmake --build "$release_dir" -j"${JOBS:-$(nproc)}" -- --no-print-directory -s
# Signed on request (release/sign.sh): the program and the custom action first, then the package
# is built again around them, and signed itself below.
if [ -n "${ORVANEL_SIGN_PFX:-}" ]; then
    touch "$signed_marker"
    release/sign.sh "$release_dir/Orvanel.exe" "$release_dir/OrvanelInstaller.dll"
    cmake --build "$release_dir" -j"${JOBS:-$(nproc)}" -- --no-print-directory -s
fi
mkdir -p "$dist_dir"
# A zip entry's date is local time: UTC makes it the same in every time zone.
(cd "$release_dir" && TZ=UTC cpack -G ZIP -B "$dist_dir" >/dev/null)
rm -rf "$dist_dir/_CPack_Packages"
msi=$(cd "$release_dir" && ls Orvanel-*.msi)
cp "$release_dir/$msi" "$dist_dir/$msi"
if [ -n "${ORVANEL_SIGN_PFX:-}" ]; then release/sign.sh "$dist_dir/$msi"; fi
(cd "$dist_dir" && sha256sum "$msi" >"$msi.sha256")
(cd "$dist_dir" && sha256sum --check --quiet Orvanel-*.zip.sha256 "$msi.sha256")
ls "$dist_dir"/Orvanel-*.zip "$dist_dir"/Orvanel-*.zip.sha256 "$dist_dir/$msi" "$dist_dir/$msi.sha256"
