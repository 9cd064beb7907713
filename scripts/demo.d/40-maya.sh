# The Maya plug-ins: each build in the testbed Maya of its version renders
# the host's test picture into the testbed output device.
maya_failed=
for maya_entry in "QuorvexVideoOut.mll 600 6" "QuorvexVideoOut7.mll 700 7" \
                  "QuorvexVideoOut2008.mll 200800 2008"; do
    set -- $maya_entry
    maya_title="Maya - testbed"
    [ "$2" = 200800 ] && maya_title="Autodesk Maya - testbed"
    maya_png="maya$2_render.png"
    rm -f "$DEMO_OUT/$maya_png" "$DEMO_OUT/maya$2_report.txt"
    demo_run "$DEMO_BUILD/testbed/hosts/maya/$2/maya.exe" --report "$DEMO_OUT_WIN\\maya$2_report.txt" \
        window "$maya_title" load "Z:$DEMO_BUILD/dist/$1" init 1 render 720 486 1 \
        save-png "$DEMO_OUT_WIN\\$maya_png" destroy >/dev/null 2>&1 || true
    if [ -f "$DEMO_OUT/$maya_png" ] && grep -q '^render 111' "$DEMO_OUT/maya$2_report.txt"; then
        echo "build/demo/$maya_png: $1 in the testbed Maya $3: its rendered 720x486 picture (eight colour bars, a grey ramp, a black band, a white border), top line first as the monitor shows it"
        rm -f "$DEMO_OUT/maya$2_report.txt"
    else
        echo "build/demo/$maya_png: $1 in the testbed Maya $3: FAILED (see build/demo/maya$2_report.txt)"
        maya_failed=1
    fi
done
[ -z "$maya_failed" ]
