#!/bin/sh
# Installs the cross toolchain, Wine, GoogleTest and the MSVC-mode clang (for
# the testbed's MSVC-built host side) when any of them is missing.
set -eu
packages="cmake ninja-build g++-mingw-w64-i686-win32 wine wine32:i386
    googletest libstb-dev clang lld llvm"
need=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
[ -z "$need" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "installing:$need"
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $packages
