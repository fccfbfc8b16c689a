#!/usr/bin/env bash
# The commands of docs/deploy.md, taken from the page as they stand (the blocks after a
# "<!-- tested as NAME -->" line), run under Wine in a fresh prefix of the given architecture:
# the silent install of an older version, the detection, the upgrade to this one, the Group
# Policy startup script with a local folder standing in for the share, the repair, the uninstall
# that names no version, the install that sets the picture and the removal of the script's copy,
# each with the exit code the page gives. The older package stands for the version the page
# names first, the newer for the one after it: the page's file name is changed to each.
# Usage: deploy_doc.sh ARCH WINDOWS_VERSION WORK_FOLDER ORVANEL_MSI OLDER_MSI DEPLOY_MD PICTURE_JPEG
set -euo pipefail
arch=$1 windows=$2 work=$3 msi=$4 older=$5 doc=$6 picture=$7
# shellcheck source=tests/deploy/wine_prefix.sh
source "$(dirname "$0")/wine_prefix.sh"
failures=0
fail() {
    echo "deploy_doc ($arch, $windows): $*" >&2
    failures=$((failures + 1))
}
fresh_prefix "$arch" "$work"
wine reg add 'HKCU\Software\Wine' /v Version /d "$windows" /f </dev/null >/dev/null 2>&1
if [ "$arch" = win64 ]; then program_files="Program Files (x86)"; else program_files="Program Files"; fi

deploy="$WINEPREFIX/drive_c/deploy"
mkdir -p "$deploy" "$WINEPREFIX/drive_c/share"
cp "$msi" "$older" "$deploy/"
cp "$picture" "$WINEPREFIX/drive_c/share/logon.jpg"
for name in install.cmd detect.cmd startup.cmd repair.cmd uninstall.cmd install-picture.cmd \
    remove-picture.cmd; do
    awk -v marker="<!-- tested as $name -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$doc" >"$deploy/$name"
    [ -s "$deploy/$name" ] || fail "$doc has no block tested as $name"
done
# The page names one version's package; the test installs the older one by the same command.
page_msi=$(sed -n 's/.*"%~dp0\(Orvanel-[0-9.]*\.msi\)".*/\1/p' "$deploy/install.cmd")
[ -n "$page_msi" ] || fail "install.cmd names no package"
sed "s/$page_msi/$(basename "$older")/" "$deploy/install.cmd" >"$deploy/install-older.cmd"
for name in install.cmd repair.cmd install-picture.cmd; do
    sed -i "s/$page_msi/$(basename "$msi")/" "$deploy/$name"
done
# The share of the scripts: a local folder here, since Wine has no network shares.
for name in startup.cmd install-picture.cmd; do
    sed -i 's|^set "SOURCE=.*"$|set "SOURCE=C:\\share\\logon.jpg"|' "$deploy/$name"
    grep -q '^set "SOURCE=C:\\share\\logon.jpg"$' "$deploy/$name" || fail "$name sets no SOURCE"
done

# run NAME: the block's exit code.
run() {
    local status=0
    timeout 240 wine cmd /c "C:\\deploy\\$1" </dev/null >/dev/null 2>&1 || status=$?
    echo "$status"
}
logon_value() {
    wine reg query 'HKU\.DEFAULT\Control Panel\Desktop' /v "$1" </dev/null 2>/dev/null |
        tr -d '\r' | iconv -f CP932 -t UTF-8 | sed -n "s/^    $1    REG_SZ    //p"
}
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
# installed CODE: whether Add/Remove Programs lists that ProductCode, in the 32-bit view. A
# 32-bit package leaves nothing in the 64-bit view of a 64-bit prefix: seen there, it fails.
installed() {
    local key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"
    if [ "$arch" = win64 ] && wine reg query "$key" /reg:64 </dev/null >/dev/null 2>&1; then
        fail "$1 is in the 64-bit view"
    fi
    wine reg query "$key" /reg:32 </dev/null >/dev/null 2>&1
}
install_dir="$WINEPREFIX/drive_c/$program_files/Orvanel"
bitmap="C:\\$program_files\\Orvanel\\Orvanel.bmp"
product=$(property "$msi" ProductCode) older_product=$(property "$older" ProductCode)

[ "$(run detect.cmd)" = 1 ] || fail "detection finds Orvanel before the install"
[ "$(run uninstall.cmd)" = $((1605 % 256)) ] || fail "the uninstall of nothing did not return 1605"
[ "$(run install-older.cmd)" = 0 ] || fail "install.cmd with the older package did not return 0"
installed "$older_product" || fail "the older version is not installed"
[ "$(run detect.cmd)" = 0 ] || fail "detection does not find the older version"

# The upgrade: the same detection finds the newer version, and the older one is gone.
[ "$(run install.cmd)" = 0 ] || fail "install.cmd did not return 0"
[ -f "$install_dir/Orvanel.exe" ] || fail "install.cmd installed no Orvanel.exe"
installed "$product" && ! installed "$older_product" || fail "the upgrade did not replace the older version"
[ "$(run detect.cmd)" = 0 ] || fail "detection does not find the upgraded product"

[ "$(run startup.cmd)" = 0 ] || fail "the startup script did not return 0"
[ -s "$WINEPREFIX/drive_c/windows/Web/Orvanel/logon.jpg" ] || fail "the startup script copied no picture"
[ "$(logon_value Wallpaper)" = "$bitmap" ] || fail "the startup script applied '$(logon_value Wallpaper)'"

rm "$install_dir/Orvanel.chm"
[ "$(run repair.cmd)" = 0 ] || fail "repair.cmd did not return 0"
[ -s "$install_dir/Orvanel.chm" ] || fail "the repair did not put Orvanel.chm back"

# The uninstall of whichever version is installed, then of none.
[ "$(run uninstall.cmd)" = 0 ] || fail "uninstall.cmd did not return 0"
[ "$(run detect.cmd)" = 1 ] || fail "detection finds Orvanel after the uninstall"
! installed "$product" || fail "the uninstall left the product installed"
[ ! -e "$install_dir" ] || fail "the install folder is still there"
[ -z "$(logon_value Wallpaper)" ] || fail "the uninstall left the wallpaper '$(logon_value Wallpaper)'"
[ "$(run uninstall.cmd)" = $((1605 % 256)) ] || fail "a second uninstall did not return 1605"
for view in 32 64; do
    ! wine reg query 'HKLM\Software\Orvanel' "/reg:$view" </dev/null >/dev/null 2>&1 ||
        fail "the uninstall left HKLM\\Software\\Orvanel in the $view-bit view"
done

# The install that sets the picture, centred, in one step; then it goes with the uninstall.
[ "$(run install-picture.cmd)" = 0 ] || fail "install-picture.cmd did not return 0"
[ "$(logon_value Wallpaper)|$(logon_value TileWallpaper)|$(logon_value WallpaperStyle)" = "$bitmap|0|0" ] ||
    fail "install-picture.cmd applied '$(logon_value Wallpaper)', tiled '$(logon_value TileWallpaper)'"
[ "$(run uninstall.cmd)" = 0 ] || fail "uninstall.cmd after install-picture.cmd did not return 0"
[ -z "$(logon_value Wallpaper)" ] || fail "the uninstall left the wallpaper '$(logon_value Wallpaper)'"

# What the scripts leave in the Web folder stays until the page's command removes it.
[ -s "$WINEPREFIX/drive_c/windows/Web/Orvanel/logon.jpg" ] || fail "the uninstall removed the scripts' copy"
[ "$(run remove-picture.cmd)" = 0 ] || fail "remove-picture.cmd did not return 0"
[ ! -e "$WINEPREFIX/drive_c/windows/Web/Orvanel" ] || fail "remove-picture.cmd left the folder"

[ "$failures" -eq 0 ] || exit 1
echo "deploy_doc ($arch, $windows): the page's commands work as it says"
