#!/usr/bin/env bash
# Time from the program's start to the idle pattern (the start-up's DAC loads,
# ending with channel 15's word "DAC 1 7FFF" in the bus log) on the virtual
# board and on an FTDI chip emulated at the kernel's USB interface, where the
# bytes go through the libftdi1 backend, libftdi1, libusb and umockdev. The
# emulated runs include setting up the testbed. Median of several runs each,
# offscreen, with a complete settings file.
#
# Usage: scripts/measure-emulated-usb.sh [runs]   (after a build into build/; runs defaults to 7)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
program="$repo/build/vorx-control"
emulator="$repo/build/tests/usb_emulation/vorx-usb-emulator"
limit_seconds=20

for binary in "$program" "$emulator"; do
    if [ ! -x "$binary" ]; then
        echo "measure-emulated-usb: no $binary (build it first)" >&2
        exit 2
    fi
done

workdir=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# One run: starts the command in a fresh working directory and prints the
# milliseconds until the idle pattern's last word is in the bus log.
time_to_idle() {
    local run="$workdir/run"
    rm -rf "$run"
    mkdir -m 700 "$run"
    cp "$repo/scripts/complete-settings.cfg" "$run/settings.cfg"
    local start end
    start=$(date +%s%N)
    (cd "$run" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$run" VORX_BUS_LOG="$run/bus.log" "$@" \
        >"$run/output.txt" 2>&1) &
    pid=$!
    while ! grep -qx "DAC 1 7FFF" "$run/bus.log" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null || [ $(( ($(date +%s%N) - start) / 1000000000 )) -ge $limit_seconds ]; then
            echo "measure-emulated-usb: no idle pattern from: $*" >&2
            cat "$run/output.txt" >&2
            exit 1
        fi
        sleep 0.001
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

virtual=()
emulated=()
# The virtual board has a serial number of its own, so that a copy running
# elsewhere on the machine, which guards its own board, does not keep it out.
for _ in $(seq "$runs"); do
    virtual+=("$(VORX_VIRTUAL_BOARD=VORX_4270-EV:TIME$$ time_to_idle "$program")")
    emulated+=("$(VORX_VIRTUAL_BOARD= time_to_idle umockdev-wrapper "$emulator" -- "$program")")
done

printf 'runs                          %d each\n' "$runs"
printf 'virtual board  (ms)           %s   median %s\n' "${virtual[*]}" "$(printf '%s\n' "${virtual[@]}" | median)"
printf 'emulated chip  (ms)           %s   median %s\n' "${emulated[*]}" "$(printf '%s\n' "${emulated[@]}" | median)"
