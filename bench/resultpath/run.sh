#!/usr/bin/env bash
# Calculate to results in the batch mode, paired against the engine in the same run: each case runs the
# engine alone on the very arguments the application sends it (captured by a stand-in beside a copy of
# the application), then the whole batch run (engine, reading, plots, PNG and the reports written), best
# of three, processor time and peak memory. The ratio is the application's processor time, its engine
# included, over the engine's own; the memory is against the size of the engine's output.
# Usage: bench/resultpath/run.sh BUILD_FOLDER [CASE...]   (cases: small growth6 growth7 genetics)
# Beside it: smallrun.sh (where the small run's fixed cost goes), and in the build's bench/ folder
# bench_window (Calculate to results in the window) and bench_memory (memory over repeated Calculates).
set -euo pipefail
build="${1:?usage: $0 BUILD_FOLDER [CASE...]}"
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(small growth6 growth7 genetics)
for program in "$build/bin/Orvane" "$build/bin/Evaluator"; do
    [ -x "$program" ] || { echo "missing $program: build the project in $build first" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$build/bin/Orvane" "$work/Orvane"
cat > "$work/Evaluator" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" > "$work/args"
exec "$(cd "$build/bin" && pwd)/Evaluator" "\$@"
STANDIN
chmod +x "$work/Evaluator"

# "seconds-of-cpu peak-kB wall-seconds" of one run of the command.
measure() {
    /usr/bin/time -f '%U %S %M %e' -o "$work/time" "$@" > /dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2
        return 1
    }
    awk '{ printf "%.3f %d %.3f", $1 + $2, $3, $4 }' "$work/time"
}

# Best of three by processor time.
best_of_three() {
    local best="" line
    for _ in 1 2 3; do
        line=$(measure "$@")
        if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best="$line"
        fi
    done
    echo "$best"
}

run_case() {
    local name="$1"
    shift
    rm -rf "$work/out"
    "$work/Orvane" --batch --format png --output "$work/out" "$@" > /dev/null
    mapfile -t args < "$work/args"
    "$build/bin/Evaluator" "${args[@]}" > "$work/engine.out"
    local bytes
    bytes=$(stat -c %s "$work/engine.out")
    read -r ecpu emem ewall < <(best_of_three "$build/bin/Evaluator" "${args[@]}")
    read -r acpu amem awall < <(best_of_three "$work/Orvane" --batch --format png --output "$work/out" "$@")
    awk -v n="$name" -v b="$bytes" -v ec="$ecpu" -v ac="$acpu" -v am="$amem" -v ew="$ewall" -v aw="$awall" \
        'BEGIN { printf "%-34s %9.1f MB  engine %7.3fs  app %7.3fs  ratio %6.2fx  wall %6.3fs/%6.3fs  peak %7.1f MB = %5.2fx output\n",
                 n, b / 1e6, ec, ac, ac / ec, ew, aw, am / 1024, am * 1024 / b }'
}

for c in "${cases[@]}"; do
    case "$c" in
    small) run_case "growth, default (201 rows)" --new growth ;;
    growth6) run_case "growth, logistic, 10^6 rows" --new growth --set modelType=1 --set timeIntervals=1000000 ;;
    growth7) run_case "growth, logistic, 10^7 rows" --new growth --set modelType=1 --set timeIntervals=10000000 ;;
    genetics)
        run_case "genetics, 10^5 generations x 100" --new genetics --set generations=100000 \
            --set populationSize=100000 --set numberOfTrials=100 --set drift=1 \
            --setting popGeneticsStopOnFixationOrLoss=0 ;;
    *) echo "unknown case $c" >&2; exit 2 ;;
    esac
done
echo "targets: 10^6 and 10^7 rows within 1.5x the engine; peak at 10^7 rows <= 2x the output; the small run's fixed cost halved"

# Without cases named: the window's side too, memory over repeated presses, and where the small run's
# fixed cost goes.
if [ $# -eq 0 ] && [ -x "$build/bench/bench_window" ]; then
    echo
    echo "Calculate to results in the window"
    "$build/bench/bench_window" "$build/bin/Evaluator"
    echo
    echo "Memory over 20 presses of Calculate"
    "$build/bench/bench_memory" "$build/bin/Evaluator"
    echo
    "$(dirname "${BASH_SOURCE[0]}")/smallrun.sh" "$build"
fi
