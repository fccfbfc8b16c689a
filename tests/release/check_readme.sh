#!/bin/sh
# Checks the release's Orvanel.txt: Shift-JIS (code page 932) with CRLF line ends throughout,
# the same text as its UTF-8 source once converted back, and what it tells users about the
# logon screens, F9 and uninstalling.
# Usage: check_readme.sh Orvanel.txt Orvanel.utf8.txt
set -eu
readme=$1
source_text=$2
failed=0
fail() {
    echo "check_readme: $*" >&2
    failed=1
}
. "$(dirname "$0")/logon_screen_texts.sh"

if LC_ALL=C grep -aq "$(printf '[^\r]$')" "$readme" || [ -n "$(tail -c 2 "$readme" | od -An -c | grep -v '\\r  *\\n')" ]; then
    fail "a line of $readme does not end in CRLF"
fi
if ! iconv -f CP932 -t UTF-8 "$readme" | tr -d '\r' | cmp -s - "$source_text"; then
    fail "$readme is not the Shift-JIS form of $source_text"
fi
grep -q '^  Orvanel Version [0-9]' "$source_text" || fail "no version line"

check_logon_screen_texts "$source_text" "the read-me"
# Step 1 of uninstalling, F9, also takes away Orvanel's folder and record.
uninstall=$(LC_ALL=C awk '/^■ / { inside = /^■ アンインストール/ } inside' "$source_text")
for named in 'F9' 'ProgramData\Orvanel' 'HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonScreen'; do
    echo "$uninstall" | LC_ALL=C grep -qF "$named" || fail "the uninstall section does not name $named"
done
exit $failed
