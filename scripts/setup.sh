#!/usr/bin/env bash
# Functions that install what the build needs (idempotent) and build the cross-compiled
# libjpeg-turbo under build/deps/. Sourced: it only defines them; entry scripts call setup_machine.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The Debian packages that the build, the tests and the scripts use.
packages=(cmake make nasm g++-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 wine64 xvfb xauth
    fonts-ipafont-gothic fonts-wine locales googletest dpkg-dev clang libclang-rt-14-dev
    libjpeg62-turbo-dev imagemagick python3 fp-utils xdotool time clang-format shellcheck wixl msitools
    faketime osslsigncode openssl libvips-tools)

missing_packages() {
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

ensure_deb_src() {
    # apt-get source needs deb-src lines; mirror the machine's own deb entries.
    local target=/etc/apt/sources.list.d/orvanel-deb-src.sources
    [ -f "$target" ] && return 1
    local debian=/etc/apt/sources.list.d/debian.sources
    if [ -f "$debian" ]; then
        sed -e 's/^Types:.*/Types: deb-src/' "$debian" | as_root tee "$target" >/dev/null
        return 0
    fi
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/orvanel-deb-src.list >/dev/null
        as_root touch "$target"
        return 0
    fi
    return 1
}

install_packages() {
    local missing need_update=0
    dpkg --print-foreign-architectures | grep -qx i386 || { as_root dpkg --add-architecture i386; need_update=1; }
    ensure_deb_src && need_update=1
    missing=$(missing_packages)
    [ -n "$missing" ] && need_update=1
    [ "$need_update" -eq 1 ] && as_root apt-get update -qq
    if [ -n "$missing" ]; then
        # shellcheck disable=SC2086
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
    fi
}

ensure_locale() {
    locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
    as_root sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
}

jpeg_source_dir() {
    ls -d "$DEPS_DIR"/src/libjpeg-turbo-*/ 2>/dev/null | head -n 1
}

fetch_jpeg_source() {
    [ -n "$(jpeg_source_dir)" ] && return 0
    mkdir -p "$DEPS_DIR/src"
    (cd "$DEPS_DIR/src" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1) ||
        (cd "$DEPS_DIR/src" && apt-get source --download-only -qq libjpeg-turbo && dpkg-source -x --skip-patches ./*.dsc >/dev/null)
}

build_jpeg() {
    [ -f "$JPEG_PREFIX/lib/libjpeg.a" ] && return 0
    local src
    src=$(jpeg_source_dir)
    cmake -S "$src" -B "$DEPS_DIR/libjpeg-turbo-build" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$ORVANEL_ROOT/cmake/toolchain-mingw-i686-win32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$JPEG_PREFIX" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
        -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
    cmake --build "$DEPS_DIR/libjpeg-turbo-build" -j"$(nproc)" >/dev/null
    cmake --install "$DEPS_DIR/libjpeg-turbo-build" >/dev/null
}

# Makes the machine ready (packages, locale, libjpeg-turbo) for the repository at $ORVANEL_ROOT;
# exports JPEG_PREFIX (the cross-built library) and JPEG_SOURCE_DIR (its unpacked source).
setup_machine() {
    : "${ORVANEL_ROOT:?ORVANEL_ROOT must name the repository}"
    DEPS_DIR="$ORVANEL_ROOT/build/deps"
    JPEG_PREFIX="$DEPS_DIR/libjpeg-turbo-i686"
    mkdir -p "$DEPS_DIR"
    install_packages
    ensure_locale
    fetch_jpeg_source
    build_jpeg
    JPEG_SOURCE_DIR=$(jpeg_source_dir)
    export JPEG_PREFIX JPEG_SOURCE_DIR
}
