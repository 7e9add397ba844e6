#!/bin/sh
# Runs the program idle for a while on the virtual board (both timers ticking)
# and reports the processor time it used per wall time and its resident memory
# at the start, after one minute (for runs of a minute or more) and at the end
# of the measured interval.
#
# Usage: scripts/measure-idle.sh [program] [seconds]
#   program  defaults to build/vorx-control in the repository;
#            build/tools/vorx-control-monitors-open is the program with its
#            "Monitors" window open
#   seconds  defaults to 60
# It renders offscreen unless QT_QPA_PLATFORM says otherwise.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "${1:-$repo/build/vorx-control}")
seconds=${2:-60}
settle=3

if [ ! -x "$program" ]; then
    echo "measure-idle: no program at $program (build it first)" >&2
    exit 2
fi

workdir=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# A complete settings file, so that start-up shows no message box and the
# event loop, with both timers, runs from the start.
cp "$repo/scripts/complete-settings.cfg" "$workdir/settings.cfg"

cd "$workdir"
# Its own runtime directory, and a board with a serial number of its own, so
# that a copy running elsewhere on the machine, which guards its own board,
# does not keep it out.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$workdir VORX_VIRTUAL_BOARD=VORX_4270-EV:IDLE$$ \
    "$program" >"$workdir/output.txt" 2>&1 &
pid=$!

ticks_per_second=$(getconf CLK_TCK)

# Processor time (user + system) of the program in clock ticks.
cpu_ticks() {
    # The fields after the parenthesised command name; utime and stime are the 12th and 13th.
    sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'
}

resident_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
}

alive_or_fail() {
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "measure-idle: the program ended early; its output:" >&2
        cat "$workdir/output.txt" >&2
        pid=
        exit 1
    fi
}

sleep "$settle"
alive_or_fail
start_ticks=$(cpu_ticks)
start_rss=$(resident_kib)
start_ns=$(date +%s%N)

minute_rss=
if [ "$seconds" -ge 60 ]; then
    sleep 60
    alive_or_fail
    minute_rss=$(resident_kib)
    sleep "$((seconds - 60))"
else
    sleep "$seconds"
fi
alive_or_fail
end_ticks=$(cpu_ticks)
end_rss=$(resident_kib)
end_ns=$(date +%s%N)

awk -v ticks="$((end_ticks - start_ticks))" -v hz="$ticks_per_second" \
    -v ns="$((end_ns - start_ns))" -v rss0="$start_rss" -v rssm="$minute_rss" -v rss1="$end_rss" 'BEGIN {
    cpu = ticks / hz
    wall = ns / 1e9
    printf "wall time          %.1f s\n", wall
    printf "processor time     %.2f s\n", cpu
    printf "processor / wall   %.2f %% of one core\n", 100 * cpu / wall
    printf "resident at start  %d KiB\n", rss0
    if (rssm != "")
        printf "resident at 1 min  %d KiB\n", rssm
    printf "resident at end    %d KiB (%+d KiB)\n", rss1, rss1 - rss0
}'
