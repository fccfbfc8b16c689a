#!/usr/bin/env bash
# Functions for a 32-bit Wine prefix of the project's own: its environment, its preparation and
# its server. Sourced: it only defines them. An entry script calls use_wine_prefix, then
# prepare_prefix and start_wineserver, and ends the server with stop_wineserver.

# Exports the Wine environment for the prefix folder $1 (Japanese locale, code page 932).
use_wine_prefix() {
    export WINEPREFIX=$1
    export WINEARCH=win32
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=ja_JP.UTF-8
}

wine_reg() {
    wine reg add "$@" /f </dev/null >/dev/null 2>&1
}

# Creates the prefix once (fonts, virtual desktop) and picks the display driver: Wine's null
# driver without an X display, the X driver with one.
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

# Prints the five logon wallpaper values that the prefix's registry holds.
show_logon_values() {
    echo '> HKEY_USERS\.DEFAULT\Control Panel\Desktop'
    wine reg query 'HKU\.DEFAULT\Control Panel\Desktop' </dev/null 2>/dev/null | iconv -f CP932 -t UTF-8 |
        grep -E '^\s+(Wallpaper|WallpaperStyle|TileWallpaper|WallpaperOriginX|WallpaperOriginY)\s' || true
}
