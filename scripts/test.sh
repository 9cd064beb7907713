#!/bin/sh
# Builds everything and runs every test under Wine, in the build tree's own prefix.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
