#!/bin/sh
# What the read-me and the help must say about the logon screens, checked on their UTF-8 text.
# Sourced by check_readme.sh and check_help_file.sh, which define fail MESSAGE.

# The places Orvanel writes on some Windows, each of which a user must find named.
logon_screen_places='HKEY_USERS\.DEFAULT\Control Panel\Desktop
OEMBackground
backgroundDefault.jpg
background<幅>x<高さ>.jpg
LockScreenImage
LockScreenImagePath
Orvanel\LogonScreen.jpg
ProgramData\Orvanel
HKEY_LOCAL_MACHINE\SOFTWARE\Orvanel\LogonScreen'

# The sentences of a text, one a line: each paragraph (lines up to a blank one) joined, then
# split at "。".
sentences_of() {
    LC_ALL=C awk 'BEGIN { RS = "" } {
        gsub(/\n[ \t]*/, "")
        count = split($0, sentence, "。")
        for (i = 1; i <= count; i++) print sentence[i]
    }' "$1"
}

# Checks the text in file (named name in the messages): it claims of no logon screen that it
# cannot be changed, a sentence says that F9 and /N give the logon screens of Windows 7 and
# later back, every place Orvanel writes is named, photos are said to be turned as their Exif
# Orientation says and CMYK JPEGs to be taken, and a sentence says that a command-line run tiles
# on a machine without a TileWallpaper value.
check_logon_screen_texts() {
    file=$1
    name=$2
    if sentences_of "$file" |
        LC_ALL=C grep -Eq '(ログオン|ロック|サインイン).*(変更|変え)(でき|られ)ません'; then
        fail "$name says that a logon screen cannot be changed"
    fi
    sentences_of "$file" | LC_ALL=C grep -F 'F9' | LC_ALL=C grep -F '/N' |
        LC_ALL=C grep -F 'Windows 7' | LC_ALL=C grep -qF '戻' ||
        fail "$name has no sentence on what F9 and /N give back on Windows 7 and later"
    sentences_of "$file" | LC_ALL=C grep -F 'Exif' | LC_ALL=C grep -qF 'Orientation' ||
        fail "$name does not say that a photo's Exif Orientation is followed"
    LC_ALL=C grep -qF 'CMYK' "$file" || fail "$name does not say that CMYK JPEGs are taken"
    sentences_of "$file" | LC_ALL=C grep -F 'TileWallpaper' | LC_ALL=C grep -F 'コマンドライン' |
        LC_ALL=C grep -qF '全体' ||
        fail "$name has no sentence on a command-line run without a TileWallpaper value"
    saved_ifs=$IFS
    IFS='
'
    set -f
    for place in $logon_screen_places; do
        LC_ALL=C grep -qF "$place" "$file" || fail "$name does not name $place"
    done
    set +f
    IFS=$saved_ifs
}
