#!/bin/sh
# Installs the cross toolchain, Wine and GoogleTest when any of them is missing.
set -eu
need=""
for p in cmake ninja-build g++-mingw-w64-i686-posix wine wine32:i386 googletest libstb-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
[ -z "$need" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "installing:$need"
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    cmake ninja-build g++-mingw-w64-i686-posix wine wine32:i386 googletest libstb-dev
