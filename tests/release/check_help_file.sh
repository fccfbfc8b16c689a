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
. "$(dirname "$0")/chm_structure.sh"
. "$(dirname "$0")/logon_screen_texts.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
check_chm_structure "$chm" "$sources" "$scratch"

# The topics as the viewer shows them: Shift-JIS back to UTF-8, each block a paragraph of its
# own, without the markup.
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
