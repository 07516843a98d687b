#!/bin/sh
# Runs a test program with ORVANE_SMALL_DISK naming an empty 2 MB file system of its own, so the test
# can fill it. The mount lives in a private mount namespace: a user namespace where the system allows
# one, else (as root) a plain one. Nothing is mounted where the rest of the machine would see it. Where
# neither is allowed, the test runs without it and makes writes fail with a file size limit instead.
set -eu
dir=$(mktemp -d)
trap 'rmdir "$dir" 2>/dev/null || true' EXIT
inner='mount -t tmpfs -o size=2m,mode=0777 orvane-test "$0" && ORVANE_SMALL_DISK="$0" exec "$@"'
if unshare --user --map-root-user --mount sh -c true 2>/dev/null; then
    unshare --user --map-root-user --mount sh -c "$inner" "$dir" "$@"
elif [ "$(id -u)" -eq 0 ] && unshare --mount sh -c true 2>/dev/null; then
    unshare --mount sh -c "$inner" "$dir" "$@"
else
    echo "small_disk.sh: no private mount namespace here; the test limits file sizes instead" >&2
    exec "$@"
fi
