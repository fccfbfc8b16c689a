#!/usr/bin/env bash
# Timed runs of a benchmark under Wine (sourced). measure ROUND NAME COMMAND... runs
# "wine COMMAND..." in the current folder and appends "ROUND NAME seconds kilobytes cpu-seconds"
# to the file $results: wall time, max RSS, and user plus system time of the program's process
# (steadier on a loaded machine). A failed run ends the script.
measure() {
    local round=$1 name=$2 start end
    : "${results:?measure needs the results file}"
    shift 2
    start=$(date +%s.%N)
    /usr/bin/time -f "%M %U %S" -o usage.txt timeout 300 wine "$@" </dev/null >/dev/null 2>&1 ||
        { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$round $name $(awk "BEGIN { print $end - $start }") $(awk '{ print $1, $2 + $3 }' usage.txt)" >>"$results"
}

# alternate_rounds ROUNDS NAME...: "run ROUND NAME" (the benchmark's own function) for every NAME,
# in rounds 1 to ROUNDS, each round starting one name further on, so that no program always runs
# first or after the same one.
alternate_rounds() {
    local rounds=$1 round i
    shift
    local names=("$@")
    for ((round = 1; round <= rounds; round++)); do
        for ((i = 0; i < ${#names[@]}; i++)); do
            run "$round" "${names[(i + round) % ${#names[@]}]}"
        done
    done
}
