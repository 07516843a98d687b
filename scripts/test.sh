#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Arguments go to CMake when the build folder is first made.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" "$@"
cd "${ORVANE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)"
