#!/usr/bin/env bash
# Builds the project (release build in build-bench/) and runs every benchmark area's run.sh in turn.
# Usage: bench/run.sh [AREA...]   (areas are the subfolders of bench/, all of them by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANE_BENCH_BUILD_DIR:-$root/build-bench}"
"$root/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_BENCH=ON
cmake --build "$build"
areas=("$@")
if [ ${#areas[@]} -eq 0 ]; then
    for dir in "$root"/bench/*/; do [ -x "$dir/run.sh" ] && areas+=("$(basename "$dir")"); done
fi
for area in "${areas[@]}"; do
    echo "== $area"
    "$root/bench/$area/run.sh" "$build"
done
