#!/bin/sh
# Checks the built HTML Help file with chmls: it holds every topic of the sources and the table
# of contents, which lists every topic, its default topic is the contents page, the help
# contexts 6, 7 and 8 lead to the topics of the Orvanel, Option and Help menus, and its topics
# tell users what they must know about the logon screens (logon_screen_texts.sh).
# Usage: check_help_file.sh Orvanel.chm HELP_SOURCE_DIR
set -eu
chm=$1
sources=$2
failed=0
fail() {
    echo "check_help_file: $*" >&2
    failed=1
}
. "$(dirname "$0")/logon_screen_texts.sh"

listing=$(chmls -n list "$chm" 2>/dev/null)
for topic in "$sources"/*.htm "$sources"/Orvanel.hhc; do
    name=/$(basename "$topic")
    echo "$listing" | grep -qxF "$name" || fail "$name is missing"
done

LC_ALL=C chmls printsystem "$chm" 2>/dev/null | LC_ALL=C grep -aq 'Default topic from \[options\] *:index.htm' ||
    fail "the default topic is not index.htm"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# chmls writes the map beside the help file, named after it.
cp "$chm" "$scratch/help.chm"
chmls extractalias "$scratch/help.chm" >/dev/null 2>&1 || fail "no context map"
expected="helpid6=/file_menu.htm
helpid7=/option_menu.htm
helpid8=/help_menu.htm"
actual=$(cat "$scratch/help.ali" 2>/dev/null | tr -d '\r' || true)
[ "$actual" = "$expected" ] || fail "context map is
$actual
instead of
$expected"

# The topics as the viewer shows them: Shift-JIS back to UTF-8, each block a paragraph of its
# own, without the markup.
chmls extractall "$chm" "$scratch/topics" >/dev/null 2>&1 || fail "the topics cannot be extracted"
for topic in "$sources"/*.htm; do
    name=$(basename "$topic")
    LC_ALL=C grep -qF "<param name=\"Local\" value=\"$name\">" "$scratch/topics/Orvanel.hhc" 2>/dev/null ||
        fail "the table of contents does not list $name"
    iconv -f CP932 -t UTF-8 "$scratch/topics/$name" 2>/dev/null |
        sed -e 's#<br>#\n\n#g' -e 's#</\(p\|h[1-6]\|li\|dt\|dd\|th\|td\|tr\|pre\|ul\|dl\|table\)>#\n\n#g' |
        sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
    echo
done >"$scratch/topics.txt"
check_logon_screen_texts "$scratch/topics.txt" "the help"
exit $failed
