#!/usr/bin/env bash
# Sets up, builds and starts Orvane. Without a display it runs the batch mode on every kind's defaults.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
bin="${ORVANE_BUILD_DIR:-$root/build}/bin"

if [ -x "$bin/Orvane" ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec "$bin/Orvane" "$@"
    fi
    echo "No display found: running the batch mode on every experiment's defaults into ./orvane-output/"
    exec "$bin/Orvane" --batch --output orvane-output \
        --new growth --new predatorprey --new genetics --new lifetable --new competition
fi

# Until the application is built, show one engine calculation: ten generations of selection.
echo "Example: Evaluator 2 10 100 0.2 1 1 0.5 1 0 0 0.0001 7"
"$bin/Evaluator" 2 10 100 0.2 1 1 0.5 1 0 0 0.0001 7 | head -n 16
echo
