#!/usr/bin/env bash
# The picture set by the package under Wine's msiexec, in a fresh prefix of the given
# architecture reporting the given Windows: PICTURE and each LAYOUT at the install and at
# repairs, an upgrade and a repair without them that apply the kept ones again, a .bmp path
# written as given,
# a picture that is no JPEG and a LAYOUT that is none (1603, nothing applied), and the uninstall
# that takes what the package kept away with it.
# Usage: msi_picture.sh ARCH WINDOWS_VERSION WORK_FOLDER ORVANEL_MSI OLDER_MSI PICTURE_JPEG
set -euo pipefail
arch=$1 windows=$2 work=$3 msi=$4 older=$5 picture=$6
# shellcheck source=tests/deploy/wine_prefix.sh
source "$(dirname "$0")/wine_prefix.sh"
failures=0
fail() {
    echo "msi_picture ($arch, $windows): $*" >&2
    failures=$((failures + 1))
}

fresh_prefix "$arch" "$work"
wine reg add 'HKCU\Software\Wine' /v Version /d "$windows" /f </dev/null >/dev/null 2>&1
if [ "$arch" = win64 ]; then program_files="Program Files (x86)"; else program_files="Program Files"; fi
install_dir="$WINEPREFIX/drive_c/$program_files/Orvanel"
bitmap="C:\\$program_files\\Orvanel\\Orvanel.bmp"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
package=$(windows_path "$msi")
# msiexec ARGS...: its exit status.
msiexec() {
    local status=0
    timeout 240 wine msiexec "$@" </dev/null >/dev/null 2>&1 || status=$?
    echo "$status"
}
logon_key='HKU\.DEFAULT\Control Panel\Desktop'
# shellcheck source=tests/deploy/logon_state.sh
source "$(dirname "$0")/logon_state.sh"

pictures="$WINEPREFIX/drive_c/pictures"
mkdir -p "$pictures"
cp "$picture" "$pictures/logon.jpg"
printf 'not a JPEG at all\n' >"$pictures/broken.jpg"
printf 'BM' >"$pictures/logon.bmp"
# The administrator's own values, which an apply without LAYOUT keeps: tiled and stretched.
wine reg add "$logon_key" /v Wallpaper /d 'C:\windows\corp-logon.bmp' /f </dev/null >/dev/null 2>&1
wine reg add "$logon_key" /v TileWallpaper /d 1 /f </dev/null >/dev/null 2>&1
wine reg add "$logon_key" /v WallpaperStyle /d 2 /f </dev/null >/dev/null 2>&1
state >"$WINEPREFIX/before.state"

# A picture that is no JPEG, and a LAYOUT that is none: 1603, and nothing applied.
for bad in 'PICTURE=C:\pictures\broken.jpg LAYOUT=centre' 'PICTURE=C:\pictures\logon.jpg LAYOUT=middle'; do
    # shellcheck disable=SC2086 # the properties are two words
    status=$(msiexec /i "$package" $bad /qn)
    [ "$status" = $((1603 % 256)) ] || fail "$bad: exit status $status"
    state >"$WINEPREFIX/after.state"
    diff -u "$WINEPREFIX/before.state" "$WINEPREFIX/after.state" >&2 || fail "$bad applied something"
    # An uninstall takes whatever of the failed install is left (it removes nothing of the
    # picture's, since none was applied). The administrator's values are put back after it.
    msiexec /x "$package" /qn >/dev/null
    wine reg add "$logon_key" /v Wallpaper /d 'C:\windows\corp-logon.bmp' /f </dev/null >/dev/null 2>&1
done

# Without LAYOUT the logon key's own layout stays, as on the command line: the older version.
[ "$(msiexec /i "$(windows_path "$older")" 'PICTURE=C:\pictures\logon.jpg' /qn)" = 0 ] ||
    fail "the older version's install with PICTURE failed"
[ "$(logon)" = "$bitmap|1|2" ] || fail "PICTURE without LAYOUT: $(logon)"
[ -s "$install_dir/Orvanel.bmp" ] || fail "no Orvanel.bmp beside the installed program"
# The upgrade given nothing applies the kept picture again (under Wine the older version's removal
# gives the picture back first, as its uninstall does, since Wine sets no UPGRADINGPRODUCTCODE).
rm -f "$install_dir/Orvanel.bmp"
[ "$(msiexec /i "$package" /qn)" = 0 ] || fail "the upgrade failed"
[ "$(logon)" = "$bitmap|1|2" ] || fail "the upgrade applied $(logon)"
[ -s "$install_dir/Orvanel.bmp" ] || fail "the upgrade made no Orvanel.bmp"
[ "$(reg_value 'HKLM\SOFTWARE\Orvanel\Package' Picture)" = 'C:\pictures\logon.jpg' ] ||
    fail "the package kept no picture"
if [ "$arch" = win64 ]; then
    [ -z "$(reg_value 'HKLM\SOFTWARE\Orvanel\Package' Picture 64)" ] ||
        fail "the 32-bit package wrote into the 64-bit registry view"
fi

# Each LAYOUT by a repair that is given it; a .bmp path is written as given.
repair() { msiexec /i "$package" REINSTALL=ALL REINSTALLMODE=amus "$@" /qn; }
for case in "centre|C:\\pictures\\logon.jpg|$bitmap|0|0" "tile|C:\\pictures\\logon.jpg|$bitmap|1|0" \
    "stretch|C:\\pictures\\logon.jpg|$bitmap|0|2" "centre|C:\\pictures\\logon.bmp|C:\\pictures\\logon.bmp|0|0"; do
    IFS='|' read -r layout path wallpaper tile style <<<"$case"
    [ "$(repair "PICTURE=$path" "LAYOUT=$layout")" = 0 ] || fail "the repair with LAYOUT=$layout failed"
    [ "$(logon)" = "$wallpaper|$tile|$style" ] || fail "PICTURE=$path LAYOUT=$layout: $(logon)"
done

# A path that the ANSI code page cannot spell, as the command line takes it.
mkdir -p "$pictures/한글"
cp "$picture" "$pictures/한글/logon.jpg"
[ "$(repair 'PICTURE=C:\pictures\한글\logon.jpg' LAYOUT=stretch)" = 0 ] || fail "the repair with a Korean path failed"
[ "$(logon)" = "$bitmap|0|2" ] || fail "PICTURE with a Korean path: $(logon)"

# A repair given nothing applies what the last install was given again.
[ "$(repair 'PICTURE=C:\pictures\logon.jpg' LAYOUT=tile)" = 0 ] || fail "the repair with tile failed"
wine reg add "$logon_key" /v Wallpaper /d 'C:\windows\other.bmp' /f </dev/null >/dev/null 2>&1
wine reg add "$logon_key" /v TileWallpaper /d 0 /f </dev/null >/dev/null 2>&1
rm -f "$install_dir/Orvanel.bmp"
[ "$(repair)" = 0 ] || fail "the repair without PICTURE failed"
[ "$(logon)" = "$bitmap|1|0" ] || fail "the repair without PICTURE applied $(logon)"
[ -s "$install_dir/Orvanel.bmp" ] || fail "the repair made no Orvanel.bmp"

# A repair with a picture that is no JPEG fails and changes nothing.
state >"$WINEPREFIX/applied.state"
[ "$(repair 'PICTURE=C:\pictures\broken.jpg')" = $((1603 % 256)) ] || fail "a broken picture's repair did not fail"
state >"$WINEPREFIX/after.state"
diff -u "$WINEPREFIX/applied.state" "$WINEPREFIX/after.state" >&2 || fail "the broken picture's repair changed the picture"

[ "$(msiexec /x "$package" /qn)" = 0 ] || fail "the uninstall failed"
[ ! -e "$install_dir" ] || fail "the install folder is still there"
for view in 32 64; do
    ! wine reg query 'HKLM\SOFTWARE\Orvanel' "/reg:$view" </dev/null >/dev/null 2>&1 ||
        fail "HKLM\\SOFTWARE\\Orvanel is still there in the $view-bit view"
done

[ "$failures" -eq 0 ] || exit 1
echo "msi_picture ($arch, $windows): PICTURE and LAYOUT applied at install and repair as expected"
