#!/bin/sh
# The demonstration: builds if needed, then drives the system on this
# machine's embedded default, the testbed output device, and saves the
# monitor's frames as PNG pictures in build/demo/, one line per picture
# saying what it shows.
#
# Each part is a script in scripts/demo.d/, sourced in name order with
#   DEMO_ROOT (the clone), DEMO_BUILD (its build tree), DEMO_OUT (build/demo),
#   DEMO_OUT_WIN (the same as a Windows path), and `demo_run <program> [args]`
#   (runs a Windows program of the build tree under Wine).
# A part prints one line per picture it saves: "build/demo/<file>.png: <what it shows>".
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null

export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
DEMO_ROOT="$root"
DEMO_BUILD="$root/build"
DEMO_OUT="$root/build/demo"
DEMO_OUT_WIN="Z:$(echo "$DEMO_OUT" | tr / '\\')"
rm -rf "$DEMO_OUT"
mkdir -p "$DEMO_OUT"

"$root/scripts/wine-server.sh" start "$WINEPREFIX" >/dev/null
trap '"$root/scripts/wine-server.sh" stop "$WINEPREFIX" >/dev/null' EXIT INT TERM
wine regsvr32 /s "Z:$DEMO_BUILD/testbed/device/VrxDevice.dll" </dev/null

demo_run() {
    wine "$@" </dev/null
}

status=0
for part in "$root"/scripts/demo.d/*.sh; do
    . "$part" || status=1
done
exit $status
