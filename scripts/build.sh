#!/bin/sh
# Builds the deliverables (and the benchmark) into ./build of this clone.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
toolchain="$root/cmake/toolchain-i686-mingw.cmake"
# CMake keeps the compilers it found first: a tree configured before the
# toolchain file changed is configured afresh (the Wine prefix stays).
fresh=""
if [ -f "$root/build/CMakeCache.txt" ] && [ "$toolchain" -nt "$root/build/CMakeCache.txt" ]; then
    fresh="--fresh"
fi
cmake $fresh -S "$root" -B "$root/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build"
