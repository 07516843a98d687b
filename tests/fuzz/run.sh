#!/usr/bin/env bash
# Builds the fuzz harnesses with clang into build-fuzz/ and runs each for SECONDS (default 30), or only
# the harnesses named after it: tests/fuzz/run.sh [SECONDS] [plotcode records trials engineoutput geometry]
# Each starts from its seed corpus (tests/fuzz/corpus/NAME) and what earlier runs found
# (build-fuzz/corpus/NAME); a crashing input is kept in build-fuzz/findings/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-30}"
shift || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(plotcode records trials engineoutput geometry)

"$root/scripts/setup.sh"
build="${ORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANE_ENGINE_AND_CORE_ONLY=ON -DORVANE_FUZZ=ON
fi
cmake --build "$build" --target $(printf 'fuzz_%s ' "${names[@]}")

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
for name in "${names[@]}"; do
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    log="$build/fuzz_$name.log"
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$root/tests/fuzz/$name.dict" -artifact_prefix="$build/findings/$name-" \
        "$corpus" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$name: a finding; the input is in $build/findings/" >&2
        exit 1
    fi
    # libFuzzer's last lines: inputs tried and the coverage reached.
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)," \
        "$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1), corpus $(ls "$corpus" | wc -l) inputs"
done
