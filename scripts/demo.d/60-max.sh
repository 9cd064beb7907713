# 3ds max: a floating-point render written frame by frame through the
# plug-in's bitmap output device in the testbed's 3ds max, then its About box.
demo_run "$DEMO_BUILD/testbed/hosts/max/program/max_host.exe" "$DEMO_OUT_WIN" build/demo
