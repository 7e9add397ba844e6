#!/bin/sh
# Runs a program under umockdev-wrapper, so that libusb in it sees the
# testbed. In a sanitizer build umockdev's preload library comes before the
# sanitizer's runtime, which is allowed here. Leak detection stays on: what
# GLib, umockdev and libusb keep until the process ends is still reachable
# then, so it is not reported, and no leak needs to be let through.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
exec umockdev-wrapper "$@"
