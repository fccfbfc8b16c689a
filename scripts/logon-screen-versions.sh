#!/usr/bin/env bash
# Runs the logon-screen suite under Wine set to each Windows version: winxp, win7, win8, win81 and
# win10 in a 32-bit prefix, win7 and win10 in a 64-bit one (the 32-bit program under WOW64); and
# the kill suite (logon_screen_kill_tests.exe beside it, which sets Windows 7 and 10 for the
# program itself) in a 64-bit prefix. Each run gets a copy of a prepared prefix, so the runs go
# side by side.
# Usage: scripts/logon-screen-versions.sh SUITE_EXE
set -euo pipefail
suite=$1
root=${ORVANEL_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
work="$root/build/wine-logon${ORVANEL_BUILD_TAG:+-$ORVANEL_BUILD_TAG}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=ja_JP.UTF-8
unset DISPLAY

# prepare_base ARCH: a booted prefix on Wine's null display driver (real windows, no X). Each
# function runs in a background job of its own, so what it exports stays there.
prepare_base() {
    local prefix="$work/base-$1"
    [ -f "$prefix/.orvanel-ready" ] && return
    rm -rf "$prefix"
    mkdir -p "$prefix"
    export WINEPREFIX="$prefix" WINEARCH="$1"
    wineboot -i </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.orvanel-ready"
}

# run_version ARCH VERSION [SUITE SECONDS]: the suite (the logon-screen suite, in 300 seconds) in
# a fresh copy of the ARCH prefix set to VERSION.
run_version() {
    local arch=$1 version=$2 run_suite=${3:-$suite} seconds=${4:-300}
    local name="$1-$2${3:+-$(basename "$3" .exe)}" status=0
    local prefix="$work/$name"
    rm -rf "$prefix" "$work/$name.log"
    cp -a "$work/base-$arch" "$prefix"
    # A copy of the program and of the suite of their own: the versions' runs, each under the
    # lock of its own prefix, would otherwise share the folders of the converted bitmaps (the
    # program's, and the suite's own for its in-process applies) and their temporary files.
    mkdir -p "$prefix/program"
    cp "$(dirname "$suite")/../Orvanel.exe" "$run_suite" "$prefix/program/"
    export WINEPREFIX="$prefix" WINEARCH="$arch"
    wine reg add 'HKCU\Software\Wine' /v Version /d "$version" /f </dev/null >/dev/null 2>&1
    (wineserver -p </dev/null >/dev/null 2>&1 &)
    sleep 0.3
    ORVANEL_PROGRAM="$prefix/program/Orvanel.exe" ORVANEL_EXPECTED_WINDOWS=$version ORVANEL_EXPECTED_WOW64=$([ "$arch" = win64 ] && echo 1 || echo 0) \
        timeout "$seconds" wine "$prefix/program/$(basename "$run_suite")" --gtest_brief=1 </dev/null >"$work/$name.log" 2>&1 ||
        status=$?
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    return "$status"
}

mkdir -p "$work"
prepare_base win32 &
prepare_base win64 &
wait

runs=(win32:winxp win32:win7 win32:win8 win32:win81 win32:win10 win64:win7 win64:win10)
declare -A pids
for run in "${runs[@]}"; do
    run_version "${run%%:*}" "${run##*:}" &
    pids[$run]=$!
done
kill_suite="$(dirname "$suite")/logon_screen_kill_tests.exe"
run_version win64 win10 "$kill_suite" 600 &
kill_pid=$!
failed=0
for run in "${runs[@]}"; do
    if wait "${pids[$run]}"; then
        echo "logon screen suite, ${run/:/ }: passed"
    else
        echo "logon screen suite, ${run/:/ }: FAILED (exit status $?)" >&2
        cat "$work/${run%%:*}-${run##*:}.log" >&2
        failed=1
    fi
done
if wait "$kill_pid"; then
    echo "kill suite, win64: passed"
else
    echo "kill suite, win64: FAILED (exit status $?)" >&2
    cat "$work/win64-win10-logon_screen_kill_tests.log" >&2
    failed=1
fi
exit "$failed"
