#!/usr/bin/env bash
# release/sign.sh with a throwaway code-signing certificate made here by openssl: the executable,
# the custom action's DLL and the package come out signed (SHA-256) and verify against that
# certificate, with a PKCS#12 file that has a password and with one that has none (the password
# unset or empty); a wrong password or a time-stamp server that cannot be reached fails and
# leaves the file as it was.
# Usage: signing.sh SIGN_SH ORVANEL_EXE INSTALLER_DLL ORVANEL_MSI
set -euo pipefail
sign=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "signing: $*" >&2
    failures=$((failures + 1))
}

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
    -subj "/CN=Orvanel throwaway" -addext extendedKeyUsage=codeSigning 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/sign.pfx" \
    -passout pass:throwaway-secret
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/no-password.pfx" \
    -passout pass:
unset ORVANEL_SIGN_TIMESTAMP_URL

verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1; }
# sign_all CASE: copies of the files signed by sign.sh with the environment as it stands, each
# verified.
sign_all() {
    local files=() original copy file report
    mkdir -p "$work/$1"
    for original in "${originals[@]}"; do
        copy="$work/$1/$(basename "$original")"
        cp "$original" "$copy"
        files+=("$copy")
        ! verify "$copy" >/dev/null || fail "$1: $(basename "$copy") verifies before it is signed"
    done
    "$sign" "${files[@]}" >/dev/null || fail "$1: sign.sh: exit status $?"
    for file in "${files[@]}"; do
        report=$(verify "$file") || fail "$1: $(basename "$file") does not verify: $report"
        grep -q '^Signature verification: ok$' <<<"$report" || fail "$1: $(basename "$file"): no verified signature"
        grep -q '^Message digest algorithm *: SHA256' <<<"$report" || fail "$1: $(basename "$file") is not signed with SHA-256"
        grep -q 'Subject: /CN=Orvanel throwaway' <<<"$report" || fail "$1: $(basename "$file") is signed by another certificate"
    done
}
originals=("$@")
ORVANEL_SIGN_PFX="$work/no-password.pfx" ORVANEL_SIGN_PASSWORD='' sign_all "empty password"
(unset ORVANEL_SIGN_PASSWORD && ORVANEL_SIGN_PFX="$work/no-password.pfx" sign_all "no password" && [ "$failures" -eq 0 ]) ||
    failures=$((failures + 1))
export ORVANEL_SIGN_PFX="$work/sign.pfx" ORVANEL_SIGN_PASSWORD=throwaway-secret
sign_all password

# Failures are reported, and the file stays as it was.
unsigned="$work/unsigned.exe"
cp "$1" "$unsigned"
if ORVANEL_SIGN_PASSWORD=wrong "$sign" "$unsigned" >/dev/null 2>&1; then fail "a wrong password signed"; fi
cmp -s "$1" "$unsigned" || fail "a failed signing changed the file"
if ORVANEL_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ "$sign" "$unsigned" >/dev/null 2>&1; then
    fail "a time-stamp server that cannot be reached was not noticed"
fi
cmp -s "$1" "$unsigned" || fail "a failed time-stamp changed the file"

[ "$failures" -eq 0 ] || exit 1
echo "signing: $# files signed and verified"
