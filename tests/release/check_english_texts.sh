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

[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$readme has no UTF-8 byte order mark"
if tail -c +4 "$readme" | LC_ALL=C grep -aq "$(printf '[^\r]$')" ||
    [ -n "$(tail -c 2 "$readme" | od -An -c | grep -v '\\r  *\\n')" ]; then
    fail "a line of $readme does not end in CRLF"
fi
tail -c +4 "$readme" | tr -d '\r' | cmp -s - "$source_text" || fail "$readme is not $source_text"
iconv -f UTF-8 -t UTF-8 "$source_text" >/dev/null 2>&1 || fail "$source_text is not UTF-8"
grep -q '^  Orvanel Version [0-9]' "$source_text" || fail "no version line"

listing=$(chmls -n list "$chm" 2>/dev/null)
for topic in "$sources"/*.htm "$sources"/Orvanel.hhc; do
    name=/$(basename "$topic")
    echo "$listing" | grep -qxF "$name" || fail "$name is missing from $chm"
done
LC_ALL=C chmls printsystem "$chm" 2>/dev/null | LC_ALL=C grep -aq 'Default topic from \[options\] *:index.htm' ||
    fail "the default topic is not index.htm"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$chm" "$scratch/help.chm"
chmls extractalias "$scratch/help.chm" >/dev/null 2>&1 || fail "no context map"
expected="helpid6=/file_menu.htm
helpid7=/option_menu.htm
helpid8=/help_menu.htm"
actual=$(tr -d '\r' <"$scratch/help.ali" 2>/dev/null || true)
[ "$actual" = "$expected" ] || fail "context map is
$actual
instead of
$expected"
chmls extractall "$chm" "$scratch/topics" >/dev/null 2>&1 || fail "the topics cannot be extracted"
cat "$scratch"/topics/*.htm | sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' >"$scratch/topics.txt"

for place in 'HKEY_USERS\.DEFAULT\Control Panel\Desktop' OEMBackground backgroundDefault.jpg \
    'background<width>x<height>.jpg' LockScreenImage LockScreenImagePath 'Orvanel\LogonScreen.jpg' \
    'ProgramData\Orvanel' 'HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonScreen'; do
    grep -qF "$place" "$source_text" || fail "the English read-me does not name $place"
    grep -qF "$place" "$scratch/topics.txt" || fail "the English help does not name $place"
done
exit $failed
