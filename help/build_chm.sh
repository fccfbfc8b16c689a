#!/bin/sh
# Builds a help file from UTF-8 sources (the Japanese ones here, or the folder given with the
# code page its viewer reads): converts them into that code page (Shift-JIS unless told) and
# compiles them with chmcmd inside a root of their own; the help contexts' header is this
# folder's for every language. chmcmd writes each context's topic as the file's
# absolute path, so the topics must lie at the root for the paths to match those in the file;
# the root also keeps the build folder out of the result. The file's two time stamps are then
# set from SOURCE_DATE_EPOCH (else 0), so the same sources give the same bytes.
# Usage: build_chm.sh OUTPUT.chm [SOURCES CODE-PAGE] (as root, or where unshare may map the user
# to root)
set -eu
output=$1
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "${2:-$here}" && pwd)
code_page=${3:-CP932}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

for file in "$sources"/*.htm "$sources"/*.hhc "$sources"/*.hhp "$here"/*.h; do
    iconv -f UTF-8 -t "$code_page" "$file" >"$root/$(basename "$file")"
done
chmcmd=$(command -v chmcmd)
cp "$chmcmd" "$root/chmcmd"
# The shared libraries chmcmd loads, at the same paths inside the root (libpthread and libdl
# are opened at run time by Free Pascal's runtime, so ldd does not list them).
for library in $(ldd "$chmcmd" | grep -o '/[^ ]*') /lib/x86_64-linux-gnu/libpthread.so.0 \
    /lib/x86_64-linux-gnu/libdl.so.2; do
    [ -e "$library" ] || continue
    mkdir -p "$root$(dirname "$library")"
    cp -L "$library" "$root$library"
done

as_root_of_its_own=""
[ "$(id -u)" -eq 0 ] || as_root_of_its_own="unshare -r"
if ! log=$(cd "$root" && $as_root_of_its_own chroot "$root" /chmcmd Orvanel.hhp 2>&1) ||
    [ ! -s "$root/Orvanel.chm" ]; then
    echo "$log" >&2
    exit 1
fi

python3 - "$root/Orvanel.chm" "${SOURCE_DATE_EPOCH:-0}" <<'PYTHON'
import struct, sys
path, epoch = sys.argv[1], int(sys.argv[2]) & 0xFFFFFFFF
data = bytearray(open(path, "rb").read())
# The ITSF header's time stamp (big-endian, at 0x10).
data[0x10:0x14] = struct.pack(">I", epoch)
# The #SYSTEM file's entry 10 (code 10, length 4, the time stamp), followed by entry 9.
marker = b"\x0a\x00\x04\x00"
hits = [i for i in range(len(data)) if data[i:i + 4] == marker and data[i + 8:i + 10] == b"\x09\x00"]
if len(hits) != 1:
    sys.exit("build_chm.sh: the #SYSTEM time stamp was not found exactly once")
data[hits[0] + 4:hits[0] + 8] = struct.pack("<I", epoch)
open(path, "wb").write(data)
PYTHON
cp "$root/Orvanel.chm" "$output"
