#!/bin/sh
# Checks the built HTML Help file with chmls: it holds every topic of the sources and the table
# of contents, its default topic is the contents page, and the help contexts 6, 7 and 8 lead to
# the topics of the Orvanel, Option and Help menus.
# Usage: check_help_file.sh Orvanel.chm HELP_SOURCE_DIR
set -eu
chm=$1
sources=$2
failed=0
fail() {
    echo "check_help_file: $*" >&2
    failed=1
}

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
exit $failed
