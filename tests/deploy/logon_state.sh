#!/usr/bin/env bash
# What the package's applies and removals change in a prefix, for the deployment tests. Sourced
# after WINEPREFIX, program_files and logon_key (the logon desktop key) are set.
: "${program_files:?set program_files before sourcing logon_state.sh}"
: "${logon_key:?set logon_key before sourcing logon_state.sh}"
# reg_value KEY NAME [VIEW]: the value's data, in the 32-bit view or the one asked for.
reg_value() {
    wine reg query "$1" /v "$2" "/reg:${3:-32}" </dev/null 2>/dev/null | tr -d '\r' |
        iconv -f CP932 -t UTF-8 | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
# The logon values as "Wallpaper|TileWallpaper|WallpaperStyle".
logon() {
    printf '%s|%s|%s' "$(reg_value "$logon_key" Wallpaper)" "$(reg_value "$logon_key" TileWallpaper)" \
        "$(reg_value "$logon_key" WallpaperStyle)"
}
# Every place an apply changes on this Windows, in both registry views, and the pictures' folders.
state() {
    local key view
    for key in "$logon_key" 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Authentication\LogonUI' \
        'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\PersonalizationCSP' \
        'HKLM\SOFTWARE\Policies\Microsoft\Windows\Personalization' 'HKLM\SOFTWARE\Orvanel\LogonScreen'; do
        for view in 32 64; do
            echo "[$key /reg:$view]"
            wine reg query "$key" /s "/reg:$view" </dev/null 2>/dev/null | tr -d '\r' || true
        done
    done
    (cd "$WINEPREFIX/drive_c" && find ProgramData/Orvanel windows/system32/oobe windows/syswow64/oobe \
        "$program_files/Orvanel/Orvanel.bmp" -printf '%p %s\n' 2>/dev/null | sort) || true
}
