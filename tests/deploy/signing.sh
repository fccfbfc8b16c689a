#!/usr/bin/env bash
# release/sign.sh with a throwaway code-signing certificate made here by openssl: the executable,
# the custom action's DLL and the package come out signed (SHA-256) and verify against that
# certificate; a wrong password or a time-stamp server that cannot be reached fails and leaves
# the file as it was.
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
export ORVANEL_SIGN_PFX="$work/sign.pfx" ORVANEL_SIGN_PASSWORD=throwaway-secret
unset ORVANEL_SIGN_TIMESTAMP_URL

verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1; }
files=()
for original in "$@"; do
    copy="$work/$(basename "$original")"
    cp "$original" "$copy"
    files+=("$copy")
    ! verify "$copy" >/dev/null || fail "$(basename "$copy") verifies before it is signed"
done

"$sign" "${files[@]}" >/dev/null || fail "sign.sh: exit status $?"
for file in "${files[@]}"; do
    report=$(verify "$file") || fail "$(basename "$file") does not verify: $report"
    grep -q '^Signature verification: ok$' <<<"$report" || fail "$(basename "$file"): no verified signature"
    grep -q '^Message digest algorithm *: SHA256' <<<"$report" || fail "$(basename "$file") is not signed with SHA-256"
    grep -q 'Subject: /CN=Orvanel throwaway' <<<"$report" || fail "$(basename "$file") is signed by another certificate"
done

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
