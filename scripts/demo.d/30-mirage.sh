# Mirage: the plug-in driven by the testbed's Mirage, a moving test card and
# the window's switches.
demo_run "$DEMO_BUILD/testbed/hosts/mirage/program/mirage_host.exe" "$DEMO_OUT_WIN" build/demo
