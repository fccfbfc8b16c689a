#!/usr/bin/env bash
# The commands of docs/deploy.md, taken from the page as they stand (the blocks after a
# "<!-- tested as NAME -->" line), run under Wine in a fresh 32-bit prefix: the silent install,
# its detection, the Group Policy startup script with a local folder standing in for the share,
# the repair and the uninstall, each with the exit code the page gives.
# Usage: deploy_doc.sh WORK_FOLDER ORVANEL_MSI DEPLOY_MD PICTURE_JPEG
set -euo pipefail
work=$1 msi=$2 doc=$3 picture=$4
# shellcheck source=tests/deploy/wine_prefix.sh
source "$(dirname "$0")/wine_prefix.sh"
failures=0
fail() {
    echo "deploy_doc: $*" >&2
    failures=$((failures + 1))
}
fresh_prefix win32 "$work"

deploy="$WINEPREFIX/drive_c/deploy"
mkdir -p "$deploy" "$WINEPREFIX/drive_c/share"
cp "$msi" "$deploy/"
cp "$picture" "$WINEPREFIX/drive_c/share/logon.jpg"
for name in install.cmd detect.cmd startup.cmd repair.cmd uninstall.cmd; do
    awk -v marker="<!-- tested as $name -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$doc" >"$deploy/$name"
    [ -s "$deploy/$name" ] || fail "$doc has no block tested as $name"
done
# The share of the startup script: a local folder here, since Wine has no network shares.
sed -i 's|^set "SOURCE=.*"$|set "SOURCE=C:\\share\\logon.jpg"|' "$deploy/startup.cmd"
grep -q '^set "SOURCE=C:\\share\\logon.jpg"$' "$deploy/startup.cmd" || fail "the startup script sets no SOURCE"

# run NAME: the block's exit code.
run() {
    local status=0
    timeout 120 wine cmd /c "C:\\deploy\\$1" </dev/null >/dev/null 2>&1 || status=$?
    echo "$status"
}
logon_wallpaper() {
    wine reg query 'HKU\.DEFAULT\Control Panel\Desktop' /v Wallpaper </dev/null 2>/dev/null |
        tr -d '\r' | iconv -f CP932 -t UTF-8 | sed -n 's/^    Wallpaper    REG_SZ    //p'
}
install_dir="$WINEPREFIX/drive_c/Program Files/Orvanel"

[ "$(run detect.cmd)" = 1 ] || fail "detection finds Orvanel before the install"
[ "$(run install.cmd)" = 0 ] || fail "install.cmd did not return 0"
[ -f "$install_dir/Orvanel.exe" ] || fail "install.cmd installed no Orvanel.exe"
[ "$(run detect.cmd)" = 0 ] || fail "detection does not find the installed product"

[ "$(run startup.cmd)" = 0 ] || fail "the startup script did not return 0"
[ -s "$WINEPREFIX/drive_c/windows/Web/Orvanel/logon.jpg" ] || fail "the startup script copied no picture"
[ "$(logon_wallpaper)" = 'C:\Program Files\Orvanel\Orvanel.bmp' ] ||
    fail "the startup script applied '$(logon_wallpaper)'"

rm "$install_dir/Orvanel.chm"
[ "$(run repair.cmd)" = 0 ] || fail "repair.cmd did not return 0"
[ -s "$install_dir/Orvanel.chm" ] || fail "the repair did not put Orvanel.chm back"

[ "$(run uninstall.cmd)" = 0 ] || fail "uninstall.cmd did not return 0"
[ "$(run detect.cmd)" = 1 ] || fail "detection finds Orvanel after the uninstall"
[ ! -e "$install_dir" ] || fail "the install folder is still there"
[ -z "$(logon_wallpaper)" ] || fail "the uninstall left the wallpaper '$(logon_wallpaper)'"
[ "$(run uninstall.cmd)" = $((1605 % 256)) ] || fail "a second uninstall did not return 1605"

[ "$failures" -eq 0 ] || exit 1
echo "deploy_doc: the page's commands work as it says"
