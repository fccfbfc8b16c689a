#!/bin/sh
# The package's tables as msiinfo reads them: the upgrade, the Add/Remove Programs properties
# (the home page's links only when the build names one), the log of every install, the
# per-machine folder, the files, the event source, the Start-menu shortcut, the custom action
# that applies PICTURE at install time and the one that gives the machine back at the uninstall,
# with their rollback and commit actions.
# Usage: msi_tables.sh ORVANEL_MSI VERSION WXS HOMEPAGE (HOMEPAGE empty: the build names none)
set -eu
msi=$(realpath "$1") version=$2 wxs=$(realpath "$3") homepage=${4-}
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
has Property "ARPNOMODIFY${tab}1"
# A verbose log of every install in %TEMP%, without /l*v.
has Property "MsiLogging${tab}voicewarmupx"
# The links of Add/Remove Programs: the build's home page, or none at all.
for link in ARPURLINFOABOUT ARPHELPLINK; do
    found=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n "s/^$link${tab}//p")
    [ "$found" = "$homepage" ] || fail "$link is '$found', not '$homepage'"
done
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
for file in Orvanel.chm Orvanel.txt Orvanel.en.chm Orvanel.en.txt LICENSE THIRD-PARTY-NOTICES.txt; do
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

# Add/Remove Programs shows the install folder, set once the folders are known.
has CustomAction "SetArpInstallLocation${tab}51${tab}ARPINSTALLLOCATION${tab}[INSTALLDIR]${tab}"
cost_finalize=$(sequence_of CostFinalize) arp_location=$(sequence_of SetArpInstallLocation)
[ -n "$arp_location" ] && [ "$arp_location" -gt "$cost_finalize" ] && [ "$arp_location" -lt "$initialize" ] ||
    fail "SetArpInstallLocation ($arp_location) is not between CostFinalize ($cost_finalize) and InstallInitialize"

# The custom actions: OrvanelInstaller.dll's, deferred (in the script) without impersonation
# (1 + 1024 + 2048), their results checked, each given its data by a property set just before it.
# They find the program from the install folder: no action's data is a file key ([#File]), which
# Windows may format blank while the file's component is being removed.
has Binary "OrvanelInstaller${tab}Binary.OrvanelInstaller"
file_keys=$(msiinfo export "$msi" CustomAction | tr -d '\r' | tail -n +4 | grep -F '[#' | tr '\t\n' '| ' || true)
[ -z "$file_keys" ] || fail "custom actions format a file key: $file_keys"

# RestoreMachine, only at a full uninstall, not at an upgrade's removal, before the files go.
has CustomAction "RestoreMachine${tab}3073${tab}OrvanelInstaller${tab}RestoreMachine${tab}"
has CustomAction "SetRestoreMachineData${tab}51${tab}RestoreMachine${tab}[INSTALLDIR]${tab}"
condition_of() {
    msiinfo export "$msi" InstallExecuteSequence | tr -d '\r' | awk -F '\t' -v a="$1" '$1 == a { print $2 }'
}
for action in SetRestoreMachineData RestoreMachine; do
    [ "$(condition_of "$action")" = 'REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE' ] ||
        fail "$action does not run at a full uninstall only"
done
set_data=$(sequence_of SetRestoreMachineData) restore=$(sequence_of RestoreMachine)
remove_files=$(sequence_of RemoveFiles)
[ -n "$restore" ] && [ "$initialize" -lt "$set_data" ] && [ "$set_data" -lt "$restore" ] &&
    [ "$restore" -lt "$remove_files" ] ||
    fail "RestoreMachine ($restore, its data $set_data) is not between InstallInitialize ($initialize) and RemoveFiles ($remove_files)"

# ApplyPicture, at every install, repair and upgrade with a PICTURE, once the files are in place,
# as the script's last action, so that nothing after it rolls the install back.
has CustomAction "ApplyPicture${tab}3073${tab}OrvanelInstaller${tab}ApplyPicture${tab}"
has CustomAction "SetApplyPictureData${tab}51${tab}ApplyPicture${tab}[INSTALLDIR]|[PICTURE]|[LAYOUT]${tab}"
for action in SetApplyPictureData ApplyPicture; do
    [ "$(condition_of "$action")" = 'PICTURE AND NOT REMOVE="ALL"' ] ||
        fail "$action runs under '$(condition_of "$action")'"
done
install_files=$(sequence_of InstallFiles) finalize=$(sequence_of InstallFinalize)
apply_data=$(sequence_of SetApplyPictureData) apply=$(sequence_of ApplyPicture)
last=$(msiinfo export "$msi" InstallExecuteSequence | tr -d '\r' | tail -n +4 |
    awk -F '\t' -v f="$finalize" '$3 < f && $3 > m { m = $3; a = $1 } END { print a }')
[ -n "$apply" ] && [ "$install_files" -lt "$apply_data" ] && [ "$apply_data" -lt "$apply" ] &&
    [ "$last" = ApplyPicture ] ||
    fail "ApplyPicture ($apply, its data $apply_data) is not the last action after InstallFiles ($install_files): $last is"

# Each deferred action's rollback and commit: a DLL action in the script without impersonation,
# its result ignored (1 + 64 + 1024 + 2048), marked as a rollback (256) or a commit (512), run
# under the action's own condition. The rollback stands before its action, with the install folder
# as its data from a property set just before it; the commit needs no data.
for deferred in RestoreMachine ApplyPicture; do
    has CustomAction "Rollback$deferred${tab}3393${tab}OrvanelInstaller${tab}PutMachineBack${tab}"
    has CustomAction "Commit$deferred${tab}3649${tab}OrvanelInstaller${tab}DropSavedMachine${tab}"
    has CustomAction "SetRollback${deferred}Data${tab}51${tab}Rollback$deferred${tab}[INSTALLDIR]${tab}"
    for action in "SetRollback${deferred}Data" "Rollback$deferred" "Commit$deferred"; do
        [ "$(condition_of "$action")" = "$(condition_of "$deferred")" ] ||
            fail "$action runs under '$(condition_of "$action")', not as $deferred"
    done
    rollback_data=$(sequence_of "SetRollback${deferred}Data") rollback=$(sequence_of "Rollback$deferred")
    [ -n "$rollback" ] && [ "$initialize" -lt "$rollback_data" ] && [ "$rollback_data" -lt "$rollback" ] &&
        [ "$rollback" -lt "$(sequence_of "$deferred")" ] ||
        fail "Rollback$deferred ($rollback, its data $rollback_data) is not before $deferred"
    [ "$initialize" -lt "$(sequence_of "Commit$deferred")" ] || fail "Commit$deferred is not in the script"
done

# What an install was given is kept for a repair or an upgrade without it: written by the package,
# read back by AppSearch, and a PICTURE or LAYOUT given on the command line wins over it.
package_key='SOFTWARE\Orvanel\Package'
for value in Picture:PICTURE Layout:LAYOUT; do
    name=${value%%:*} property=${value#*:}
    msiinfo export "$msi" Registry | tr -d '\r' | cut -f 2- | grep -qxF \
        "2${tab}$package_key\\${tab}$name${tab}[$property]${tab}PackageChoices" || fail "the package does not keep $property"
    signature=$(msiinfo export "$msi" AppSearch | tr -d '\r' | awk -F '\t' -v p="$property" '$1 == p { print $2 }')
    msiinfo export "$msi" RegLocator | tr -d '\r' | grep -qxF "$signature${tab}2${tab}$package_key${tab}$name${tab}2" ||
        fail "AppSearch does not read $property back"
    has CustomAction "KeepGiven${name}${tab}51${tab}GIVEN$property${tab}[$property]${tab}"
    has CustomAction "TakeGiven${name}${tab}51${tab}$property${tab}[GIVEN$property]${tab}"
    for sequence in InstallExecuteSequence InstallUISequence; do
        sequence_at() {
            msiinfo export "$msi" "$sequence" | tr -d '\r' | awk -F '\t' -v a="$1" -v c="$2" '$1 == a && $2 == c { print $3 }'
        }
        search=$(sequence_at AppSearch '') keep=$(sequence_at "KeepGiven$name" "$property") take=$(sequence_at "TakeGiven$name" "GIVEN$property")
        [ -n "$keep" ] && [ -n "$take" ] && [ "$keep" -lt "$search" ] && [ "$take" -gt "$search" ] &&
            [ "$take" -lt "$(sequence_at CostFinalize '')" ] || fail "$sequence: the given $property is not kept around AppSearch"
    done
    msiinfo export "$msi" Property | tr -d '\r' | sed -n "s/^SecureCustomProperties${tab}//p" | tr ';' '\n' |
        grep -qxF "$property" || fail "$property is not a secure property"
done
msiinfo export "$msi" Property | tr -d '\r' | sed -n "s/^SecureCustomProperties${tab}//p" | tr ';' '\n' |
    grep -qxF WIX_UPGRADE_DETECTED || fail "WIX_UPGRADE_DETECTED is no longer a secure property"

[ "$failures" -eq 0 ] || exit 1
echo "msi_tables: $msi: every table as expected"
