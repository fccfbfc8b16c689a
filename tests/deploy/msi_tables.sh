#!/bin/sh
# The package's tables as msiinfo reads them: the upgrade, the Add/Remove Programs properties,
# the per-machine folder, the files, the event source, the Start-menu shortcut and the custom
# action that gives the machine back at the uninstall.
# Usage: msi_tables.sh ORVANEL_MSI VERSION WXS
set -eu
msi=$(realpath "$1") version=$2 wxs=$(realpath "$3")
# msiinfo writes a table's streams (Binary, Icon) into folders of the working folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0
fail() {
    echo "msi_tables: $*" >&2
    failures=$((failures + 1))
}
# has TABLE ROW: the table holds a row that is exactly ROW (its fields joined by tabs).
has() {
    msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4 | grep -qxF "$2" ||
        fail "$1 has no row '$(printf '%s' "$2" | tr '\t' '|')'"
}
tab=$(printf '\t')
upgrade_code=$(sed -n 's/.*UpgradeCode="\({[0-9A-F-]*}\)".*/\1/p' "$wxs")
[ -n "$upgrade_code" ] || fail "no UpgradeCode in $wxs"

has Property "UpgradeCode${tab}$upgrade_code"
has Property "ProductVersion${tab}$version"
has Property "ProductName${tab}Orvanel"
has Property "Manufacturer${tab}Orvanel"
has Property "ALLUSERS${tab}1"
has Property "ARPPRODUCTICON${tab}Orvanel.ico"
has Icon "Orvanel.ico${tab}Icon.Orvanel.ico"
msiinfo export "$msi" Property | grep -q "^ARPURLINFOABOUT${tab}https\?://" || fail "no home page"
product_code=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n "s/^ProductCode${tab}//p")
echo "$product_code" | grep -qx '{[0-9A-F]\{8\}-[0-9A-F]\{4\}-[0-9A-F]\{4\}-[0-9A-F]\{4\}-[0-9A-F]\{12\}}' ||
    fail "ProductCode '$product_code' is no GUID"
[ "$product_code" != "$upgrade_code" ] || fail "the ProductCode is the UpgradeCode"

# The major upgrade: older versions are found and removed before anything is installed; a newer
# one refuses this package.
has Upgrade "$upgrade_code${tab}${tab}$version${tab}${tab}1${tab}${tab}WIX_UPGRADE_DETECTED"
has Upgrade "$upgrade_code${tab}$version${tab}${tab}${tab}2${tab}${tab}WIX_DOWNGRADE_DETECTED"
has LaunchCondition "NOT WIX_DOWNGRADE_DETECTED${tab}A newer version of Orvanel is already installed."
sequence_of() {
    msiinfo export "$msi" InstallExecuteSequence | tr -d '\r' | awk -F '\t' -v a="$1" '$1 == a { print $3 }'
}
validate=$(sequence_of InstallValidate) remove=$(sequence_of RemoveExistingProducts)
initialize=$(sequence_of InstallInitialize)
[ -n "$remove" ] && [ "$validate" -lt "$remove" ] && [ "$remove" -lt "$initialize" ] ||
    fail "RemoveExistingProducts ($remove) is not between InstallValidate ($validate) and InstallInitialize ($initialize)"

# Per machine, into Orvanel under the 32-bit Program Files folder.
msiinfo suminfo "$msi" | grep -qx 'Template: Intel;1041' || fail "the package is not a 32-bit Japanese one"
has Directory "INSTALLDIR${tab}ProgramFilesFolder${tab}Orvanel"
for file in Orvanel.chm Orvanel.txt LICENSE THIRD-PARTY-NOTICES.txt; do
    msiinfo export "$msi" File | cut -f 3 | grep -qxF "$file" || fail "no file $file"
done
msiinfo export "$msi" File | tr -d '\r' | awk -F '\t' '$3 == "Orvanel.exe" { print $5 }' |
    grep -qxF "$version.0" || fail "Orvanel.exe is not of file version $version.0"

# The event source, its message file the executable (REG_EXPAND_SZ), and the shortcut.
event_key='SYSTEM\CurrentControlSet\Services\EventLog\Application\Orvanel\'
msiinfo export "$msi" Registry | tr -d '\r' | cut -f 2- | grep -qxF \
    "2${tab}$event_key${tab}EventMessageFile${tab}#%[#OrvanelExe]${tab}EventSource" ||
    fail "no expandable EventMessageFile naming Orvanel.exe"
msiinfo export "$msi" Registry | tr -d '\r' | cut -f 2- | grep -qxF \
    "2${tab}$event_key${tab}TypesSupported${tab}#1${tab}EventSource" || fail "no TypesSupported"
msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F '\t' '$2 == "ProgramMenuFolder" && $3 == "Orvanel" { print $5 }' |
    grep -qxF '[#OrvanelExe]' || fail "no Start-menu shortcut to Orvanel.exe"

# The custom action: OrvanelInstaller.dll's RestoreMachine, deferred (in the script) without
# impersonation (1 + 1024 + 2048), its result checked, given the installed executable's path by a
# property set just before it; both only at a full uninstall, not at an upgrade's removal.
has Binary "OrvanelInstaller${tab}Binary.OrvanelInstaller"
has CustomAction "RestoreMachine${tab}3073${tab}OrvanelInstaller${tab}RestoreMachine${tab}"
has CustomAction "SetRestoreMachineData${tab}51${tab}RestoreMachine${tab}[#OrvanelExe]${tab}"
condition='REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE'
for action in SetRestoreMachineData RestoreMachine; do
    msiinfo export "$msi" InstallExecuteSequence | tr -d '\r' | awk -F '\t' -v a="$action" '$1 == a { print $2 }' |
        grep -qxF "$condition" || fail "$action does not run at a full uninstall only"
done
set_data=$(sequence_of SetRestoreMachineData) restore=$(sequence_of RestoreMachine)
remove_files=$(sequence_of RemoveFiles)
[ -n "$restore" ] && [ "$initialize" -lt "$set_data" ] && [ "$set_data" -lt "$restore" ] &&
    [ "$restore" -lt "$remove_files" ] ||
    fail "RestoreMachine ($restore, its data $set_data) is not between InstallInitialize ($initialize) and RemoveFiles ($remove_files)"

[ "$failures" -eq 0 ] || exit 1
echo "msi_tables: $msi: every table as expected"
