#!/bin/sh
# Checks the release's English texts: Orvanel.en.txt is UTF-8 with a byte order mark and CRLF
# line ends, the same text as its source, with its version line; Orvanel.en.chm holds every
# English topic and its table of contents, opens at the contents page, and leads the help
# contexts 6, 7 and 8 to the topics of the Wallpaper, Options and Help menus. Both name every
# place Orvanel writes on some Windows.
# Usage: check_english_texts.sh Orvanel.en.txt Orvanel.en.utf8.txt Orvanel.en.chm HELP_SOURCE_DIR
set -eu
readme=$1
source_text=$2
chm=$3
sources=$4
failed=0
fail() {
    echo "check_english_texts: $*" >&2
    failed=1
}
. "$(dirname "$0")/chm_structure.sh"

[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$readme has no UTF-8 byte order mark"
if tail -c +4 "$readme" | LC_ALL=C grep -aq "$(printf '[^\r]$')" ||
    [ -n "$(tail -c 2 "$readme" | od -An -c | grep -v '\\r  *\\n')" ]; then
    fail "a line of $readme does not end in CRLF"
fi
tail -c +4 "$readme" | tr -d '\r' | cmp -s - "$source_text" || fail "$readme is not $source_text"
iconv -f UTF-8 -t UTF-8 "$source_text" >/dev/null 2>&1 || fail "$source_text is not UTF-8"
grep -q '^  Orvanel Version [0-9]' "$source_text" || fail "no version line"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
check_chm_structure "$chm" "$sources" "$scratch"
cat "$scratch"/topics/*.htm | sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' >"$scratch/topics.txt"

for place in 'HKEY_USERS\.DEFAULT\Control Panel\Desktop' OEMBackground backgroundDefault.jpg \
    'background<width>x<height>.jpg' LockScreenImage LockScreenImagePath 'Orvanel\LogonScreen.jpg' \
    'ProgramData\Orvanel' 'HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonScreen'; do
    grep -qF "$place" "$source_text" || fail "the English read-me does not name $place"
    grep -qF "$place" "$scratch/topics.txt" || fail "the English help does not name $place"
done
exit $failed
