#!/bin/sh
# Checks the release's Orvanel.txt: Shift-JIS (code page 932) with CRLF line ends throughout,
# and the same text as its UTF-8 source once converted back.
# Usage: check_readme.sh Orvanel.txt Orvanel.utf8.txt
set -eu
readme=$1
source_text=$2
if LC_ALL=C grep -aq "$(printf '[^\r]$')" "$readme" || [ -n "$(tail -c 2 "$readme" | od -An -c | grep -v '\\r  *\\n')" ]; then
    echo "check_readme: a line of $readme does not end in CRLF" >&2
    exit 1
fi
if ! iconv -f CP932 -t UTF-8 "$readme" | tr -d '\r' | cmp -s - "$source_text"; then
    echo "check_readme: $readme is not the Shift-JIS form of $source_text" >&2
    exit 1
fi
grep -q '^  Orvanel Version [0-9]' "$source_text" || { echo "check_readme: no version line" >&2; exit 1; }
