# combustion: the testbed's combustion drives QuorvexVideoOut.fbp into the
# testbed device (initialise, test cards at three sizes, clear).
demo_run "$DEMO_BUILD/testbed/hosts/combustion/combustion_host.exe" \
    "Z:$DEMO_BUILD/dist/QuorvexVideoOut.fbp" "$DEMO_OUT_WIN" build/demo
