#!/usr/bin/env bash
# The benchmarks' photo (sourced): fetch_photo DIR leaves DIR/photo.jpg, a 5640 x 3172
# progressive photo from Debian's MATE backgrounds, fetched once and never committed;
# shrink_photo DIR NAME GEOMETRY leaves it resized as DIR/NAME.jpg.
fetch_photo() {
    local work=$1 photo="$1/photo.jpg"
    [ -s "$photo" ] && return
    (cd "$work" && apt-get download -qq mate-backgrounds 2>/dev/null)
    dpkg-deb --fsys-tarfile "$work"/mate-backgrounds_*.deb |
        tar -xO ./usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg >"$photo.part"
    mv "$photo.part" "$photo"
    rm -f "$work"/mate-backgrounds_*.deb
}

# shrink_photo DIR NAME GEOMETRY: DIR/photo.jpg resized by ImageMagick's GEOMETRY (made larger,
# too), progressive, as DIR/NAME.jpg, made once.
shrink_photo() {
    [ -s "$1/$2.jpg" ] && return 0
    convert "$1/photo.jpg" -resize "$3" -interlace JPEG "$1/$2.part.jpg"
    mv "$1/$2.part.jpg" "$1/$2.jpg"
}
