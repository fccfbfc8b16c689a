#!/usr/bin/env bash
# Signs release files in place with Authenticode (osslsigncode, SHA-256): ORVANEL_SIGN_PFX names
# the PKCS#12 file of the code-signing certificate and its key, ORVANEL_SIGN_PASSWORD its
# password (unset or empty for a file without one), and ORVANEL_SIGN_TIMESTAMP_URL, when set, an
# RFC 3161 time-stamp server. A password reaches osslsigncode through a pipe, never on a command
# line; without one osslsigncode is asked for none (it cannot read an empty one from a pipe).
# Usage: release/sign.sh FILE...   (Orvanel.exe, OrvanelInstaller.dll, Orvanel-<version>.msi)
set -euo pipefail
: "${ORVANEL_SIGN_PFX:?must name the PKCS#12 file of the signing certificate}"
timestamp=()
if [ -n "${ORVANEL_SIGN_TIMESTAMP_URL:-}" ]; then timestamp=(-ts "$ORVANEL_SIGN_TIMESTAMP_URL"); fi
description=(-n Orvanel)
password=()
if [ -n "${ORVANEL_SIGN_PASSWORD:-}" ]; then password=(-readpass -); fi
for file in "$@"; do
    signed="$file.signing"
    rm -f "$signed"
    if ! printf '%s' "${ORVANEL_SIGN_PASSWORD:-}" |
        osslsigncode sign -pkcs12 "$ORVANEL_SIGN_PFX" "${password[@]}" -h sha256 "${description[@]}" \
            "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null; then
        rm -f "$signed"
        echo "sign: $file could not be signed" >&2
        exit 1
    fi
    mv "$signed" "$file"
    echo "signed $(basename "$file")"
done
