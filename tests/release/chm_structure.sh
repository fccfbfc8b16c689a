#!/bin/sh
# What every built HTML Help file must hold, checked with chmls: every topic of its sources and
# the table of contents, the contents page as its default topic, and the help contexts 6, 7 and 8
# leading to the topics of the Orvanel, Option and Help menus. Sourced by check_help_file.sh and
# check_english_texts.sh, which define fail MESSAGE.

# check_chm_structure CHM HELP_SOURCE_DIR SCRATCH: the checks above, leaving the extracted topics
# in SCRATCH/topics.
check_chm_structure() {
    listing=$(chmls -n list "$1" 2>/dev/null)
    for topic in "$2"/*.htm "$2"/Orvanel.hhc; do
        name=/$(basename "$topic")
        echo "$listing" | grep -qxF "$name" || fail "$name is missing from $1"
    done
    LC_ALL=C chmls printsystem "$1" 2>/dev/null |
        LC_ALL=C grep -aq 'Default topic from \[options\] *:index.htm' ||
        fail "the default topic is not index.htm"
    # chmls writes the map beside the help file, named after it.
    cp "$1" "$3/help.chm"
    chmls extractalias "$3/help.chm" >/dev/null 2>&1 || fail "no context map"
    expected="helpid6=/file_menu.htm
helpid7=/option_menu.htm
helpid8=/help_menu.htm"
    actual=$(tr -d '\r' <"$3/help.ali" 2>/dev/null || true)
    [ "$actual" = "$expected" ] || fail "context map is
$actual
instead of
$expected"
    chmls extractall "$1" "$3/topics" >/dev/null 2>&1 || fail "the topics cannot be extracted"
}
