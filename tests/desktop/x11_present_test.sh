#!/bin/sh
# The small present that does not wait for the X server, on a virtual X server of its own: the
# probe's rectangles read back from the server pixel for pixel (x11_present_probe.cpp).
#   x11_present_test.sh X11_PRESENT_PROBE
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
TEST_NAME="x11 present test"
. "$(dirname "$0")/x_session.sh"
PRESENT_PROBE=$(absolute "$1")

need_tools Xvfb xdotool

start_session 640 480
"$PRESENT_PROBE"
