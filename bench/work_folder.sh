#!/usr/bin/env bash
# The benchmarks' work folder under Wine (sourced), after bench_photos (bench/fetch_photo.sh).
# enter_work_folder NAME FILE... makes a folder on tmpfs, /dev/shm/orvanel-NAME.XXXXXX, so that
# the disk's write-back does not time the runs, puts FILE... and the large photo (photo.jpg) in
# it, boots the benchmarks' Wine prefix (WINEPREFIX, or build/wine-bench), starts its wineserver
# and enters the folder; the wineserver stops and the folder goes at the exit.
enter_work_folder() {
    local name=$1
    shift
    work=$(mktemp -d "/dev/shm/orvanel-$name.XXXXXX")
    cp "$@" "$work/"
    cp "$BENCH_CACHE/photo-2x.jpg" "$work/photo.jpg"
    unset DISPLAY
    use_wine_prefix "${WINEPREFIX:-$ORVANEL_ROOT/build/wine-bench$BUILD_SUFFIX}"
    prepare_prefix
    start_wineserver
    trap 'stop_wineserver; rm -rf "$work"' EXIT
    cd "$work" || exit
}

# sequential_photo: sequential.jpg in the work folder, the photo transcoded losslessly to
# sequential coding by jpegtran.exe (which must be there too), made once and cached beside the
# photos.
sequential_photo() {
    if [ ! -s "$BENCH_CACHE/photo-2x-sequential.jpg" ]; then
        wine jpegtran.exe -optimize -outfile sequential.jpg photo.jpg </dev/null
        cp sequential.jpg "$BENCH_CACHE/photo-2x-sequential.jpg"
    fi
    cp "$BENCH_CACHE/photo-2x-sequential.jpg" sequential.jpg
}
