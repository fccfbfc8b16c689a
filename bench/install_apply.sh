#!/usr/bin/env bash
# Benchmark of the rollback's cost at install time: the package's apply of the photo with the
# machine saved before it and its digests kept after it, against the same apply alone, alternated
# in one process under Wine (bench/install_apply_bench.cpp), on the Windows the benchmarks'
# prefix reports (7 unless set).
# Usage: bench/install_apply.sh [ROUNDS]   (default 5)
set -euo pipefail
rounds=${1:-5}

source "$(dirname "$0")/../scripts/entry.sh"
enter_repository
build_product

source bench/fetch_photo.sh
source bench/work_folder.sh
bench_photos
enter_work_folder install-apply-bench "$PRODUCT_DIR/bench/install_apply_bench.exe"
# The photo at its own size (5640 x 3172), not the doubled one.
cp "$BENCH_CACHE/photo.jpg" photo.jpg
echo "photo: $(stat -c %s photo.jpg) bytes; load average $(cut -d' ' -f1-3 /proc/loadavg)"
wine install_apply_bench.exe photo.jpg "$rounds" </dev/null
