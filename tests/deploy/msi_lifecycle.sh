#!/usr/bin/env bash
# The package's life on one machine under Wine, in a fresh copy of a booted prefix (32-bit, or
# 64-bit with the 32-bit package under WOW64): an older version installed silently, the major
# upgrade to this one, a JPEG applied, the Explorer verb and the settings file added, a repair
# that puts back lost files, an uninstall that cannot delete the settings file and fails before
# any file goes, and the uninstall that then leaves the registry and the files as they were
# before the first install.
# Two things Wine's msi cannot show are left to Windows: it removes the older version at an
# upgrade without UPGRADINGPRODUCTCODE (MsiConfigureProductEx with REMOVE=ALL alone), so there
# the custom action gives the machine back at an upgrade too, and the picture is applied after
# the upgrade; and it rolls no failed uninstall back, so after one the product is installed again
# before its uninstall.
# Usage: msi_lifecycle.sh ARCH WINDOWS_VERSION WORK_FOLDER ORVANEL_MSI OLDER_MSI ORVANEL_EXE PICTURE_JPEG
set -euo pipefail
arch=$1 windows=$2 work=$3 msi=$4 older=$5 exe=$6 picture=$7
# shellcheck source=tests/deploy/wine_prefix.sh
source "$(dirname "$0")/wine_prefix.sh"

failures=0
fail() {
    echo "msi_lifecycle ($arch, $windows): $*" >&2
    failures=$((failures + 1))
}

fresh_prefix "$arch" "$work"
wine reg add 'HKCU\Software\Wine' /v Version /d "$windows" /f </dev/null >/dev/null 2>&1
if [ "$arch" = win64 ]; then program_files="Program Files (x86)"; else program_files="Program Files"; fi
install_dir="$WINEPREFIX/drive_c/$program_files/Orvanel"
install_path="C:\\$program_files\\Orvanel"
clean_prefix_extra() { chattr -i "$install_dir/Orvanel.INI" 2>/dev/null || true; }

windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
msiexec() { wine msiexec "$@" </dev/null >/dev/null 2>&1; }
# reg_value KEY NAME: "TYPE DATA" of the value in the 32-bit view, or nothing.
reg_value() {
    wine reg query "$1" /v "$2" /reg:32 </dev/null 2>/dev/null | tr -d '\r' | iconv -f CP932 -t UTF-8 |
        sed -n "s/^    $2    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2/p"
}
key_exists() { wine reg query "$1" /reg:32 </dev/null >/dev/null 2>&1; }
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }

# The registry as the machine's own programs see it: in a 64-bit prefix the 64-bit regedit, whose
# export holds both views (the 32-bit one under Wow6432Node); Debian's wine runs the 32-bit one.
if [ "$arch" = win64 ]; then native_wine=(/usr/lib/wine/wine64); else native_wine=(wine); fi
# Everything a machine holds: the whole registry as text and every file and folder of drive C.
# Left out are Windows Installer's own empty bookkeeping keys (Windows keeps them too), and the
# devices and the service manager's counter that Wine enters as programs run (volatile state).
snapshot() {
    "${native_wine[@]}" regedit /e "$(windows_path "$1.reg")" </dev/null >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$1.reg" | tr -d '\r' | awk '
        function keep() {
            if (key == "" || key ~ /^\[HKEY_LOCAL_MACHINE\\Hardware\\/) return 0
            if (key ~ /\\Control\\(Video|DeviceClasses|Class|ServiceCurrent)(\\|\])/) return 0
            if (key ~ /\\Hardware Profiles\\/) return 0
            if (key ~ /\\Software\\Wine\\Temporary System Parameters(\\|\])/) return 0
            return values || key !~ /\\Installer(\\|\])/
        }
        /^\[/ { if (keep()) printf "%s", block; key = $0; block = $0 "\n"; values = 0; next }
        /^"|^@/ { values = 1 }
        { block = block $0 "\n" }
        END { if (keep()) printf "%s", block }' >"$1.registry"
    if [ "$arch" = win64 ] && ! grep -qi '^\[HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\' "$1.registry"; then
        fail "the snapshot $1 holds no 32-bit view"
    fi
    (cd "$WINEPREFIX/drive_c" && find . -printf '%y %p %s\n' | sort) >"$1.files"
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
event_key='HKLM\System\CurrentControlSet\Services\EventLog\Application'
product=$(property "$msi" ProductCode) older_product=$(property "$older" ProductCode)
version=$(property "$msi" ProductVersion) older_version=$(property "$older" ProductVersion)
[ "$product" != "$older_product" ] || fail "both versions have the ProductCode $product"

reg_add() { wine reg add "$@" /f </dev/null >/dev/null 2>&1; }
# What a Windows machine has and a fresh prefix lacks. The Application log has values of its own
# (Wine's msi would delete its empty key with the event source's); the logon desktop holds the
# classic values; the picture extensions name file types that have verbs.
reg_add "$event_key" /v MaxSize /t REG_DWORD /d 20971520
logon_key='HKU\.DEFAULT\Control Panel\Desktop'
reg_add "$logon_key" /v Wallpaper /d ''
reg_add "$logon_key" /v TileWallpaper /d 0
reg_add "$logon_key" /v WallpaperStyle /d 0
for type in .bmp:Paint.Picture .jpg:jpegfile .jpeg:jpegfile; do
    reg_add "HKCR\\${type%%:*}" /ve /d "${type#*:}"
    reg_add "HKCR\\${type#*:}\\shell\\open\\command" /ve /d 'mspaint.exe "%1"'
done
cp "$picture" "$WINEPREFIX/drive_c/picture.jpg"
snapshot "$WINEPREFIX/before"

msiexec /i "$(windows_path "$older")" /qn || fail "installing $older_version: exit status $?"
[ "$(reg_value "$uninstall_key\\$older_product" DisplayVersion)" = "REG_SZ $older_version" ] ||
    fail "no Add/Remove Programs entry for $older_version"
# The older package was built with a home page: Add/Remove Programs links it.
[ "$(reg_value "$uninstall_key\\$older_product" URLInfoAbout)" = "REG_SZ $(property "$older" ARPURLINFOABOUT)" ] ||
    fail "$older_version's home page: '$(reg_value "$uninstall_key\\$older_product" URLInfoAbout)'"

# The major upgrade replaces the older version in place.
msiexec /i "$(windows_path "$msi")" /qn || fail "upgrading to $version: exit status $?"
! key_exists "$uninstall_key\\$older_product" || fail "the upgrade left $older_version installed"
# The install folder, as Windows Installer formats it, and the home page's link only when the
# build names one (Wine writes an empty text where Windows writes nothing).
homepage=$(property "$msi" ARPURLINFOABOUT)
link=$(reg_value "$uninstall_key\\$product" URLInfoAbout)
[ "${link#REG_SZ }" = "$homepage" ] || fail "Add/Remove Programs: URLInfoAbout is '$link', not '$homepage'"
for check in "DisplayName REG_SZ Orvanel" "Publisher REG_SZ Orvanel" "DisplayVersion REG_SZ $version" \
    "InstallLocation REG_SZ $install_path\\"; do
    name=${check%% *}
    [ "$(reg_value "$uninstall_key\\$product" "$name")" = "${check#* }" ] ||
        fail "Add/Remove Programs: $name is '$(reg_value "$uninstall_key\\$product" "$name")'"
done
# A 32-bit package: nothing of it in the 64-bit view of HKLM\SOFTWARE.
if [ "$arch" = win64 ]; then
    for key in "$uninstall_key\\$product" 'HKLM\Software\Orvanel'; do
        ! wine reg query "$key" /reg:64 </dev/null >/dev/null 2>&1 || fail "$key is in the 64-bit view"
    done
fi
cmp -s "$exe" "$install_dir/Orvanel.exe" || fail "the installed Orvanel.exe is not this build's"
for file in Orvanel.chm Orvanel.txt Orvanel.en.chm Orvanel.en.txt LICENSE THIRD-PARTY-NOTICES.txt; do
    [ -s "$install_dir/$file" ] || fail "$file is not installed"
done
[ "$(reg_value "$event_key\\Orvanel" EventMessageFile)" = "REG_EXPAND_SZ $install_path\\Orvanel.exe" ] ||
    fail "event source: EventMessageFile is '$(reg_value "$event_key\\Orvanel" EventMessageFile)'"
[ "$(reg_value "$event_key\\Orvanel" TypesSupported)" = "REG_DWORD 0x1" ] || fail "event source: no TypesSupported"
# Wine's msi puts a per-machine shortcut into the installing user's Start menu, not All Users'.
shortcuts=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Orvanel.lnk' | wc -l)
[ "$shortcuts" -eq 1 ] || fail "$shortcuts Start-menu shortcuts"

# A repair puts back what went missing. Wine's msiexec has no /f for a product code and answers
# /fa with the package's path by 1605 (unknown product), so the repair is asked for by the
# properties that /fa stands for.
rm "$install_dir/Orvanel.txt" "$install_dir/Orvanel.exe"
msiexec /i "$(windows_path "$msi")" REINSTALL=ALL REINSTALLMODE=amus /qn || fail "repair: exit status $?"
cmp -s "$exe" "$install_dir/Orvanel.exe" || fail "the repair did not put Orvanel.exe back"
[ -s "$install_dir/Orvanel.txt" ] || fail "the repair did not put Orvanel.txt back"

# A JPEG applied by the installed program, the verb as the Option menu adds it, and the settings
# file as the window leaves it.
wine "$install_path\\Orvanel.exe" 'C:\picture.jpg' </dev/null >/dev/null 2>&1 || fail "applying a JPEG: exit status $?"
[ "$(reg_value "$logon_key" Wallpaper)" = "REG_SZ $install_path\\Orvanel.bmp" ] || fail "the JPEG was not applied"
[ -s "$install_dir/Orvanel.bmp" ] || fail "no Orvanel.bmp"
for type in Paint.Picture jpegfile; do
    reg_add "HKCR\\$type\\shell\\Orvanel\\command" /ve /d "\"$install_path\\Orvanel.exe\" \"%1\""
done
printf '[Form1]\r\nLeft=290\r\n' >"$install_dir/Orvanel.INI"

# An uninstall that cannot give everything back fails (1603) before the files go.
chattr +i "$install_dir/Orvanel.INI"
status=0
msiexec /x "$product" /qn || status=$?
chattr -i "$install_dir/Orvanel.INI"
[ "$status" -eq $((1603 % 256)) ] || fail "an uninstall that cannot delete Orvanel.INI: exit status $status"
cmp -s "$exe" "$install_dir/Orvanel.exe" || fail "the failed uninstall took Orvanel.exe away"
[ -e "$install_dir/Orvanel.INI" ] || fail "the failed uninstall deleted Orvanel.INI"
msiexec /i "$(windows_path "$msi")" /qn || fail "installing again: exit status $?"

msiexec /x "$product" /qn || fail "uninstall: exit status $?"
[ ! -e "$install_dir" ] || fail "the install folder is still there: $(ls "$install_dir")"
snapshot "$WINEPREFIX/after"
diff -u "$WINEPREFIX/before.registry" "$WINEPREFIX/after.registry" >&2 || fail "the registry is not as before"
diff -u "$WINEPREFIX/before.files" "$WINEPREFIX/after.files" >&2 || fail "the files are not as before"

[ "$failures" -eq 0 ] || exit 1
echo "msi_lifecycle ($arch, $windows): install, apply, upgrade from $older_version, repair and uninstall as expected"
