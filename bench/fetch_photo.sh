#!/usr/bin/env bash
# The benchmarks' photo (sourced): fetch_photo DIR leaves DIR/photo.jpg, a 5640 x 3172
# progressive photo from Debian's MATE backgrounds, fetched once and never committed;
# shrink_photo DIR NAME GEOMETRY leaves it resized as DIR/NAME.jpg; bench_photos makes them all.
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

# bench_photos: the benchmarks' photos cached under build/bench/, whose path it leaves in
# BENCH_CACHE: photo.jpg, photo-2x.jpg made twice as large and tiny.jpg shrunk to 16 x 9.
bench_photos() {
    BENCH_CACHE="$ORVANEL_ROOT/build/bench$BUILD_SUFFIX"
    mkdir -p "$BENCH_CACHE"
    fetch_photo "$BENCH_CACHE"
    shrink_photo "$BENCH_CACHE" photo-2x 200%
    shrink_photo "$BENCH_CACHE" tiny 16x9
}
