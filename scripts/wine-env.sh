#!/usr/bin/env bash
# Prepares a 32-bit Wine prefix of the project's own and starts its server (sourced).
# WINEPREFIX may be set by the caller; the default lives under build/.
set -euo pipefail

ORVANEL_ROOT=${ORVANEL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$ORVANEL_ROOT/build/wine}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ja_JP.UTF-8

wine_reg() {
    wine reg add "$@" /f </dev/null >/dev/null 2>&1
}

prepare_prefix() {
    # A server an earlier, interrupted run left behind would never let "wineserver -w" return.
    wineserver -k 2>/dev/null || true
    if [ ! -f "$WINEPREFIX/.orvanel-ready-2" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
        cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
        wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d 'IPAPGothic'
        wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /d 'IPAGothic'
        # The system's menu and dialog font on Japanese Windows.
        wine_reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d 'IPAPGothic'
        wine_reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
        wine_reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768
        wineserver -w
        touch "$WINEPREFIX/.orvanel-ready-2"
    fi
    # Without an X display, Wine's null driver still gives real windows, menus and dialogs.
    if [ -z "${DISPLAY:-}" ]; then
        wine_reg 'HKCU\Software\Wine\Drivers' /v Graphics /d null
    else
        wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f </dev/null >/dev/null 2>&1 || true
    fi
    wineserver -w
}

start_wineserver() {
    # A persistent server with its services up keeps each Wine start fast and CTest's pipes free.
    (wineserver -p </dev/null >/dev/null 2>&1 &)
    sleep 0.3
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop_wineserver() {
    wineserver -k 2>/dev/null || true
}

prepare_prefix
