#!/bin/sh
# The Maya plug-ins' part of the demonstration: each build in the testbed
# Maya of its version renders its test picture into the testbed output
# device; the monitor's frame is saved as a PNG.
#   demo_maya.sh BUILD_DIR OUT_DIR   (the build is done and the device registered)
set -eu
build="$1"; out="$2"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$out"
for entry in "QuorvexVideoOut.mll 600 Maya 6" "QuorvexVideoOut7.mll 700 Maya 7" \
             "QuorvexVideoOut2008.mll 200800 Maya 2008"; do
    set -- $entry
    file="$1"; version="$2"; host="$3 $4"
    title="Maya - testbed"
    [ "$version" = 200800 ] && title="Autodesk Maya - testbed"
    png="$out/maya${version}_render.png"
    report="$out/maya${version}_report.txt"
    rm -f "$png"
    wine "$build/testbed/hosts/maya/$version/maya.exe" --report "Z:$report" \
        window "$title" load "Z:$build/dist/$file" init 1 render 720 486 1 \
        save-png "Z:$png" destroy </dev/null >/dev/null 2>&1 || true
    if [ -f "$png" ] && grep -q '^render 111$' "$report"; then
        echo "$png: $file in the testbed $host: a rendered 720x486 picture (eight colour bars, a grey ramp, a black band, a white border) as the monitor shows it"
    else
        echo "$png: $file in the testbed $host: FAILED (see $report)"
    fi
done
