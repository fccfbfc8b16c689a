#!/usr/bin/env bash
# Runs the import check on one fixture and compares its verdict with the expected one.
# Usage: expect_check.sh CHECKER EXE [PROBLEM...]   (no PROBLEM: the check must pass)
# Every PROBLEM is a text that exactly one reported line must contain, and every reported line
# must contain one of them: a missed offender and a false alarm both fail.
set -uo pipefail
checker=$1 exe=$2
shift 2

output=$("$checker" "$exe" 2>/dev/null)
status=$?
echo "$output"
expected_status=$([ "$#" -eq 0 ] && echo 0 || echo 1)
if [ "$status" -ne "$expected_status" ]; then
    echo "FAIL: exit code $status, expected $expected_status"
    exit 1
fi
[ "$#" -eq 0 ] && exit 0

failed=0
reported=$(sed -n 's/^  //p' <<<"$output")
for problem in "$@"; do
    count=$(grep -cF -- "$problem" <<<"$reported")
    [ "$count" -eq 1 ] || { echo "FAIL: '$problem' reported $count times, expected once"; failed=1; }
done
while IFS= read -r line; do
    matched=0
    for problem in "$@"; do
        case $line in *"$problem"*) matched=1 ;; esac
    done
    [ "$matched" -eq 1 ] || { echo "FAIL: unexpected report: $line"; failed=1; }
done <<<"$reported"
exit "$failed"
