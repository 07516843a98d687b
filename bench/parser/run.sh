#!/usr/bin/env bash
# Usage: bench/parser/run.sh BUILD_DIR [ROWS]
# Times parsePlotCode on an engine-style data table against a getline + strtod baseline.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [ROWS]}"
exec "$build/bench/bench_parser" "${2:-1000000}"
