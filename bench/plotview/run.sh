#!/usr/bin/env bash
# Runs the plot view benchmark from a build folder: bench/plotview/run.sh BUILD_FOLDER [PICTURE_FOLDER]
set -euo pipefail
build="${1:?usage: run.sh BUILD_FOLDER [PICTURE_FOLDER]}"
shift
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/bench_plotview" "$@"
