#!/usr/bin/env bash
# ./run.sh as a new user first runs it, in a prefix of its own: after the classic values it names
# the logon picture it made (Windows 7's, as Wine reports 7), with its size in pixels and bytes,
# and the PNG of it under build/screens/, which shows the same pixels.
# Usage: run_output.sh REPOSITORY PREFIX
set -euo pipefail
repository=$1
prefix=$2
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "run_output: $*" >&2
    exit 1
}

output=$(WINEPREFIX=$prefix "$repository/run.sh" 2>&1) || fail "run.sh failed: $output"
echo "$output" | grep -q 'TileWallpaper' || fail "no classic values shown"
picture=$(echo "$output" | grep '^logon picture: ') || fail "no logon picture named"
pattern='^logon picture: (.*) \(([0-9]+) x ([0-9]+) pixels, ([0-9]+) bytes\)$'
[[ $picture =~ $pattern ]] || fail "not a path with pixels and bytes: $picture"
path=${BASH_REMATCH[1]} width=${BASH_REMATCH[2]} height=${BASH_REMATCH[3]} bytes=${BASH_REMATCH[4]}
[ "$path" = 'C:\windows\system32\oobe\info\backgrounds\backgroundDefault.jpg' ] ||
    fail "not Windows 7's picture: $path"
file="$prefix/drive_c/windows/system32/oobe/info/backgrounds/backgroundDefault.jpg"
[ "$(stat -c %s "$file")" = "$bytes" ] || fail "$file does not have $bytes bytes"
[ "$(identify -format '%w %h' "$file")" = "$width $height" ] || fail "$file is not $width x $height"
png=$(echo "$output" | sed -n 's/^  shown as //p')
[ "$png" = "$repository/build/screens/logon-picture.png" ] || fail "no PNG named: $png"
[ "$(identify -format '%w %h' "$png")" = "$width $height" ] || fail "$png is not $width x $height"
# The PNG shows the JPEG's own pixels.
[ "$(compare -metric AE "$file" "$png" null: 2>&1)" = 0 ] || fail "$png differs from $file"
