#!/usr/bin/env bash
# A fresh Wine prefix for one test script: a copy of a booted prefix on Wine's null display
# driver (made once per build tree and architecture), with its own server, removed at the end.
# Sourced; fresh_prefix ARCH WORK_FOLDER exports WINEPREFIX and sets the trap that removes it.
export WINEDEBUG=-all LC_ALL=ja_JP.UTF-8
# No menu entries on the Linux side (Wine's host integration keeps a record of them).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY

# Run at the end, after the caller's own clean_prefix_extra when it defines one.
remove_prefix() {
    if declare -F clean_prefix_extra >/dev/null; then clean_prefix_extra; fi
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

fresh_prefix() {
    local arch=$1 work=$2
    export WINEARCH=$arch
    local base="$work/base-$arch"
    # Two scripts may want the same base at once: one makes it, the other waits.
    mkdir -p "$work"
    exec 9>"$work/base-$arch.lock"
    flock 9
    if [ ! -f "$base/.orvanel-ready" ]; then
        rm -rf "$base"
        mkdir -p "$base"
        WINEPREFIX=$base wineboot -i </dev/null >/dev/null 2>&1
        WINEPREFIX=$base wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
            </dev/null >/dev/null 2>&1
        # Windows Installer's cache folder, which every Windows has and keeps.
        mkdir -p "$base/drive_c/windows/Installer"
        WINEPREFIX=$base wineserver -w
        touch "$base/.orvanel-ready"
    fi
    flock -u 9
    WINEPREFIX=$(mktemp -d "$work/$arch-run.XXXXXX")
    export WINEPREFIX
    trap remove_prefix EXIT
    cp -a "$base/." "$WINEPREFIX/"
    (wineserver -p </dev/null >/dev/null 2>&1 &)
    sleep 0.3
}
