#!/usr/bin/env bash
# Proves that the release is reproducible: two fresh clones of the last commit, in folders of
# different names and depths, each built with ./release.sh one after the other, must give a
# byte-identical Orvanel.exe, zip and Windows Installer package. Each clone builds its own libjpeg-turbo from the Debian
# source that this working copy has already unpacked (so nothing is downloaded).
set -euo pipefail
ORVANEL_ROOT=${ORVANEL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
jpeg_source=$(ls -d "$ORVANEL_ROOT"/build/deps/src/libjpeg-turbo-*/ | head -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

commit=$(git -C "$ORVANEL_ROOT" rev-parse HEAD)
clones=("$work/first" "$work/second/deeper/orvanel-copy")
for clone in "${clones[@]}"; do
    git clone -q --no-hardlinks "$ORVANEL_ROOT" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    mkdir -p "$clone/build/deps/src"
    cp -a "$jpeg_source" "$clone/build/deps/src/"
    # A second later at least, so that nothing the build takes from the clock can match by chance.
    sleep 1
    (cd "$clone" && ./release.sh >/dev/null)
done

status=0
first=${clones[0]} second=${clones[1]}
for file in build/release/Orvanel.exe build/dist/Orvanel-*.zip build/dist/Orvanel-*.zip.sha256 \
    build/dist/Orvanel-*.msi build/dist/Orvanel-*.msi.sha256; do
    a=$(cd "$first" && ls $file) b=$(cd "$second" && ls $file)
    if [ "$a" != "$b" ] || ! cmp -s "$first/$a" "$second/$b"; then
        echo "check-reproducible: $file differs between the two builds" >&2
        status=1
    else
        echo "check-reproducible: $a identical ($(sha256sum <"$first/$a" | cut -c1-16))"
    fi
done
exit $status
