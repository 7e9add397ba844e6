#!/bin/sh
# Runs a program under umockdev-wrapper, so that libusb in it sees the
# testbed. In a sanitizer build umockdev's preload library comes before the
# sanitizer's runtime, and GLib keeps its type system until the process
# ends: both are allowed here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0"
exec umockdev-wrapper "$@"
