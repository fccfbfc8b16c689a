#!/bin/sh
# A disk that fills up for real: mounts a small tmpfs and maps it as drive T: of the Wine prefix
# (WINEPREFIX), or unmounts it again. Where mounting is not allowed, T: stays away and the tests
# that need it skip.
#   tiny_disk.sh mount DIR SIZE      tiny_disk.sh unmount DIR
prefix=${WINEPREFIX:-$HOME/.wine}
drive="$prefix/dosdevices/t:"
case "$1" in
mount)
    mkdir -p "$2"
    if mountpoint -q "$2" || mount -t tmpfs -o "size=$3" orvanel-tiny-disk "$2" 2>/dev/null; then
        ln -sfn "$2" "$drive"
    else
        rm -f "$drive"
        echo "cannot mount a tmpfs here: the full-disk tests skip"
    fi
    ;;
unmount)
    rm -f "$drive"
    mountpoint -q "$2" && umount -l "$2"
    rmdir "$2" 2>/dev/null
    ;;
esac
exit 0
