#!/bin/sh
# Measures how the program answers while the link is busy, on a chip emulated
# with USB time (each transfer completes at the next 1 ms frame): the
# user-interface thread's event latency while idle with the read-back running,
# while a tap slider is dragged end to end at 60 Hz and while a macro of 100
# changes runs; how long the board keeps changing after the drag and the
# macro; the round trip of "TAP1?" over the remote interface during
# read-backs (all from tools/latency_probe.cpp); then the processor time of
# the program idling for a while, the whole process and its link thread.
#
# Usage: scripts/measure-latency.sh [probe] [emulator] [program] [idle seconds]
#   defaults: build/tools/vorx-latency-probe, build/tests/usb_emulation/vorx-usb-emulator,
#   build/vorx-control, 30
# Build them first (cmake --build build). Renders offscreen unless QT_QPA_PLATFORM says otherwise.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
probe=$(realpath -m "${1:-$repo/build/tools/vorx-latency-probe}")
emulator=$(realpath -m "${2:-$repo/build/tests/usb_emulation/vorx-usb-emulator}")
program=$(realpath -m "${3:-$repo/build/vorx-control}")
idle=${4:-30}
for f in "$probe" "$emulator" "$program"; do
    if [ ! -x "$f" ]; then
        echo "measure-latency: no $f (build it first)" >&2
        exit 2
    fi
done
command -v umockdev-wrapper >/dev/null || { echo "measure-latency: umockdev-wrapper is missing" >&2; exit 2; }
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT INT TERM
cp "$repo/scripts/complete-settings.cfg" "$workdir/settings.cfg"
cd "$workdir"
unset VORX_VIRTUAL_BOARD

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
umockdev-wrapper "$emulator" --usb-timing --control "$workdir/emulator.sock" --timeout 120 -- \
    "$probe" --emulator-control "$workdir/emulator.sock" --remote "127.0.0.1:$port" 2>/dev/null

# Processor time: clock ticks of the process and of its "vorx-link" thread.
ticks() { awk '{print $14 + $15}' "$1"; }
umockdev-wrapper "$emulator" --usb-timing --timeout $((idle + 10)) -- "$program" >/dev/null 2>&1 &
emulator_pid=$!
sleep 5
pid=$(pgrep -P "$emulator_pid" -f vorx-control | head -n 1)
link_stat=
for task in /proc/"$pid"/task/*; do
    [ "$(cat "$task/comm")" = vorx-link ] && link_stat="$task/stat"
done
hz=$(getconf CLK_TCK)
start_all=$(ticks /proc/"$pid"/stat)
start_link=$([ -n "$link_stat" ] && ticks "$link_stat" || echo 0)
sleep "$idle"
end_all=$(ticks /proc/"$pid"/stat)
end_link=$([ -n "$link_stat" ] && ticks "$link_stat" || echo 0)
kill "$emulator_pid" 2>/dev/null || true
wait "$emulator_pid" 2>/dev/null || true
awk -v a=$((end_all - start_all)) -v l=$((end_link - start_link)) -v hz="$hz" -v s="$idle" 'BEGIN {
    printf "idle on the emulated chip: %.1f %% of one core, of which the link thread %.1f %%\n",
           100 * a / hz / s, 100 * l / hz / s }'
