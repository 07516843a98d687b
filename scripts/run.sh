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
    # Every experiment this version offers, as the program lists them.
    echo "No display found: running the batch mode on every experiment's defaults into ./orvane-output/"
    news=()
    while IFS= read -r kind; do news+=(--new "$kind"); done < <("$bin/Orvane" --batch --kinds)
    exec "$bin/Orvane" --batch --output orvane-output "${news[@]}"
fi

echo "error: $bin/Orvane was not built" >&2
exit 1
