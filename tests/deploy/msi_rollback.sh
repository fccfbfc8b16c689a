#!/usr/bin/env bash
# Windows Installer's rollback over Orvanel's custom actions under Wine's msiexec, in a fresh
# prefix of the given architecture reporting the given Windows. A copy of the package gets one more
# deferred action that fails when FORCEDFAILURE is set, after ApplyPicture and RestoreMachine in
# the script: an install with PICTURE that fails after the apply leaves the logon values, the newer
# logon screen's settings and pictures, Orvanel's records and the converted bitmap as they were,
# and nothing saved; an uninstall that fails after the machine was given back has saved what the
# rollback puts back. An uninstall that cannot delete Orvanel.INI fails before any change.
# Usage: msi_rollback.sh ARCH WINDOWS_VERSION WORK_FOLDER ORVANEL_MSI PICTURE_JPEG
set -euo pipefail
arch=$1 windows=$2 work=$3 msi=$4 picture=$5
# shellcheck source=tests/deploy/wine_prefix.sh
source "$(dirname "$0")/wine_prefix.sh"
failures=0
fail() {
    echo "msi_rollback ($arch, $windows): $*" >&2
    failures=$((failures + 1))
}

fresh_prefix "$arch" "$work"
wine reg add 'HKCU\Software\Wine' /v Version /d "$windows" /f </dev/null >/dev/null 2>&1
if [ "$arch" = win64 ]; then program_files="Program Files (x86)"; else program_files="Program Files"; fi
install_dir="$WINEPREFIX/drive_c/$program_files/Orvanel"
clean_prefix_extra() { chattr -i "$install_dir/Orvanel.INI" 2>/dev/null || true; }
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
logon_key='HKU\.DEFAULT\Control Panel\Desktop'
# shellcheck source=tests/deploy/logon_state.sh
source "$(dirname "$0")/logon_state.sh"
msiexec() {
    local status=0
    timeout 240 wine msiexec "$@" </dev/null >/dev/null 2>&1 || status=$?
    echo "$status"
}
# What state() shows, the logon values' record, the converted bitmap's bytes and anything saved.
whole_state() {
    local view
    state
    for view in 32 64; do
        echo "[HKLM\\SOFTWARE\\Orvanel\\LogonDesktop /reg:$view]"
        wine reg query 'HKLM\SOFTWARE\Orvanel\LogonDesktop' /s "/reg:$view" </dev/null 2>/dev/null | tr -d '\r' || true
    done
    md5sum "$install_dir/Orvanel.bmp" 2>/dev/null | cut -d ' ' -f 1 || true
    (cd "$WINEPREFIX/drive_c" && find ProgramData/Orvanel.Rollback 2>/dev/null) || true
}
# compare NAME STATE_FILE: the state now is the one kept in the file.
compare() {
    whole_state >"$WINEPREFIX/now.state"
    diff -u "$2" "$WINEPREFIX/now.state" >&2 || fail "$1"
}

# The package with an action that fails, deferred, just before InstallFinalize.
failing="$WINEPREFIX/failing.msi"
cp "$msi" "$failing"
finalize=$(msiinfo export "$failing" InstallExecuteSequence | tr -d '\r' | awk -F '\t' '$1 == "InstallFinalize" { print $3 }')
msibuild "$failing" -q "UPDATE InstallExecuteSequence SET Sequence=$((finalize + 10)) WHERE Action='InstallFinalize'"
# ApplyPicture's entry given no data fails with 1603 before it changes anything.
msibuild "$failing" -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('ForcedFailure', 3073, 'OrvanelInstaller', 'ApplyPicture')"
msibuild "$failing" -q "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('ForcedFailure', 'FORCEDFAILURE', $((finalize + 5)))"
package=$(windows_path "$failing")

mkdir -p "$WINEPREFIX/drive_c/pictures"
cp "$picture" "$WINEPREFIX/drive_c/pictures/logon.jpg"
# The administrator's own values.
wine reg add "$logon_key" /v Wallpaper /d 'C:\windows\corp-logon.bmp' /f </dev/null >/dev/null 2>&1
wine reg add "$logon_key" /v TileWallpaper /d 1 /f </dev/null >/dev/null 2>&1
wine reg add "$logon_key" /v WallpaperStyle /d 2 /f </dev/null >/dev/null 2>&1
whole_state >"$WINEPREFIX/before.state"

# An install that fails after the picture was applied: the rollback takes it off again.
status=$(msiexec /i "$package" 'PICTURE=C:\pictures\logon.jpg' LAYOUT=centre FORCEDFAILURE=1 /qn)
[ "$status" = $((1603 % 256)) ] || fail "the failing install: exit status $status"
compare "the failed install left something of the picture" "$WINEPREFIX/before.state"
[ ! -e "$install_dir" ] || msiexec /x "$package" /qn >/dev/null

status=$(msiexec /i "$package" 'PICTURE=C:\pictures\logon.jpg' LAYOUT=centre /qn)
[ "$status" = 0 ] || fail "the install: exit status $status"
[ "$(logon)" = "C:\\$program_files\\Orvanel\\Orvanel.bmp|0|0" ] || fail "the install applied $(logon)"
whole_state >"$WINEPREFIX/installed.state"
grep -q 'Orvanel.Rollback' "$WINEPREFIX/installed.state" && fail "the install left its saved state"

# An uninstall that fails after the machine was given back. Wine's msiexec runs no rollback after
# a failed uninstall (its rollback runs after a failed install only), so what can be seen here is
# the saved state the rollback would put back (installer_tests call the rollback itself); the
# product is installed again, which drops that state before it saves its own.
status=$(msiexec /x "$package" FORCEDFAILURE=1 /qn)
[ "$status" = $((1603 % 256)) ] || fail "the failing uninstall: exit status $status"
[ -s "$WINEPREFIX/drive_c/ProgramData/Orvanel.Rollback/before" ] ||
    fail "the failing uninstall saved nothing for the rollback"
status=$(msiexec /i "$package" 'PICTURE=C:\pictures\logon.jpg' LAYOUT=centre /qn)
[ "$status" = 0 ] || fail "installing again: exit status $status"
compare "installing again did not give the installed state" "$WINEPREFIX/installed.state"

# An uninstall that cannot delete Orvanel.INI fails before it changes anything.
if [ -d "$install_dir" ]; then
    printf '[Form1]\r\nLeft=290\r\n' >"$install_dir/Orvanel.INI"
    chattr +i "$install_dir/Orvanel.INI"
    status=$(msiexec /x "$package" /qn)
    chattr -i "$install_dir/Orvanel.INI"
    [ "$status" = $((1603 % 256)) ] || fail "the uninstall with Orvanel.INI read-only: exit status $status"
    compare "the uninstall with Orvanel.INI read-only changed the picture" "$WINEPREFIX/installed.state"
else
    fail "the failed uninstall removed the install folder"
fi

status=$(msiexec /x "$package" /qn)
[ "$status" = 0 ] || fail "the uninstall: exit status $status"
compare "the uninstall did not give the machine back" "$WINEPREFIX/before.state"

[ "$failures" -eq 0 ] || exit 1
echo "msi_rollback ($arch, $windows): failed installs and uninstalls rolled back as expected"
