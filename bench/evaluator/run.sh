#!/usr/bin/env bash
# Engine output speed: the engine's one-million-row runs against the same rows printed with printf, timed side
# by side (best of five, processor time) and compared byte for byte. Target: the engine at least 3 times as fast.
# Usage: bench/evaluator/run.sh BUILD_FOLDER
set -euo pipefail
build="${1:?usage: $0 BUILD_FOLDER}"
engine="$build/bin/Evaluator"
baseline="$build/bench/evaluator_printf_rows"
for program in "$engine" "$baseline"; do
    [ -x "$program" ] || { echo "missing $program: build the project in $build first" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Best processor time (user + system) of five runs, in seconds; the output of the last run is left in $1.
# Processor time rather than wall-clock time, so that other work on a shared machine does not skew the ratio.
best_of_five() {
    local output="$1" best="" used
    shift
    for _ in 1 2 3 4 5; do
        used=$( { TIMEFORMAT='%3U %3S'; time "$@" > "$output"; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
        best=$(awk -v a="$used" -v b="${best:-$used}" 'BEGIN { printf "%.3f", (a < b ? a : b) }')
    done
    echo "$best"
}

status=0
compare() {
    local name="$1" which="$2"
    shift 2
    local engine_time printf_time rows ratio same verdict
    engine_time=$(best_of_five "$work/engine.out" "$engine" "$@")
    printf_time=$(best_of_five "$work/printf.out" "$baseline" "$which")
    rows=$(wc -l < "$work/engine.out")
    ratio=$(awk -v a="$printf_time" -v b="$engine_time" 'BEGIN { printf "%.2f", a / b }')
    if cmp -s "$work/engine.out" "$work/printf.out"; then same="identical"; else same="DIFFERENT"; status=1; fi
    verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 3 ? "target 3x met" : "target 3x MISSED") }')
    [ "$verdict" = "target 3x met" ] || status=1
    printf '%-44s %8s lines  engine %7ss  printf %7ss  ratio %5sx  output %s, %s\n' \
        "$name" "$rows" "$engine_time" "$printf_time" "$ratio" "$same" "$verdict"
}

compare "predator-prey Lotka-Volterra, Runge-Kutta" predator-prey \
    1 0 100000 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 1 0.1 1
compare "population growth, logistic, lag 2, Euler" growth \
    0 1000000 10 0.5 0 0 1 2 1000 0 0 1 0 0 1 0.01 0 1 1
exit $status
