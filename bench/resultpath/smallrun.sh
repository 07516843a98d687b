#!/usr/bin/env bash
# The fixed cost of a small batch run (the default growth document, 201 rows, its plot as PNG), and where it
# goes: each step below adds one part to the one before, run N times, mean processor time (user + system)
# per run. With perf installed, one full run is also sampled and its time shown by library.
# Usage: bench/resultpath/smallrun.sh BUILD_FOLDER [RUNS]   (20 runs by default)
set -euo pipefail
build="${1:?usage: $0 BUILD_FOLDER [RUNS]}"
runs="${2:-20}"
orvane="$build/bin/Orvane"
for program in "$orvane" "$build/bin/Evaluator"; do
    [ -x "$program" ] || { echo "missing $program: build the project in $build first" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Mean processor seconds of `runs` runs of the command.
mean_cpu() {
    local total=0 t
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%U %S' -o "$work/time" "$@" > /dev/null 2>"$work/stderr" || {
            cat "$work/stderr" >&2
            return 1
        }
        t=$(awk '{ print $1 + $2 }' "$work/time")
        total=$(awk -v a="$total" -v b="$t" 'BEGIN { print a + b }')
    done
    awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.4f", t / n }'
}

growth=(--new growth)
png=("$orvane" --batch --format png --output "$work/out" "${growth[@]}")
# The engine on the very words the application sends it, captured by a stand-in beside a copy of the
# application (as run.sh does); the measured runs use the application itself.
cp "$orvane" "$work/Orvane"
cat > "$work/Evaluator" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" > "$work/args"
exec "$(cd "$build/bin" && pwd)/Evaluator" "\$@"
STANDIN
chmod +x "$work/Evaluator"
"$work/Orvane" --batch --format png --output "$work/out" "${growth[@]}" > /dev/null
mapfile -t words < "$work/args"
engine=$(mean_cpu "$build/bin/Evaluator" "${words[@]}")
start=$(mean_cpu "$orvane" --version)
app=$(mean_cpu "$orvane" --batch --help)
svg=$(mean_cpu "$orvane" --batch --format svg --output "$work/out" "${growth[@]}")
full=$(mean_cpu "${png[@]}")

awk -v e="$engine" -v s="$start" -v a="$app" -v v="$svg" -v f="$full" -v n="$runs" 'BEGIN {
    printf "processor time per run, mean of %d runs\n", n
    printf "  %-58s %7.3fs\n", "process start and libraries loaded (--version)", s
    printf "  %-58s %7.3fs\n", "+ application object, offscreen platform (--batch --help)", a - s
    printf "  %-58s %7.3fs\n", "+ document, engine, reports, fonts, plot drawn as SVG", v - a
    printf "  %-58s %7.3fs\n", "+ plot drawn at 4x as a bitmap and written as PNG", f - v
    printf "  %-58s %7.3fs\n", "whole run (--format png)", f
    if (e > 0)
        printf "  %-58s %7.3fs   (the whole run %.0fx)\n", "the engine alone", e, f / e
    else
        printf "  %-58s %7s    (below the clock)\n", "the engine alone", "0.000s"
}'
if command -v perf > /dev/null; then
    echo "one whole run sampled, by library:"
    QT_QPA_PLATFORM=offscreen perf record -q -F 10000 -o "$work/perf.data" "${png[@]}" > /dev/null 2>&1 &&
        perf report -q -i "$work/perf.data" --sort dso 2>/dev/null | head -12 | sed 's/^/  /' || true
fi
echo "target: the whole run's fixed cost half of what it was (0.37 s)"
