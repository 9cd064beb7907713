# The HAL: a moving test card through CHalConvert into the testbed device.
demo_run "$DEMO_BUILD/testbed/demo/hal_card_demo.exe" "$DEMO_OUT_WIN" build/demo
