#!/usr/bin/env bash
# Start-up against a yardstick, side by side in one run: the median time from
# process start to the first paint of the main panel, and the resident memory
# at that moment, of the program on the virtual board and of a minimal Qt 6
# Widgets program showing one empty 930 x 559 window; then the ratios.
#
# Usage: scripts/measure-startup.sh [runs]   (build first: cmake --build build)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
probe=$repo/build/tools/vorx-startup-probe
yardstick=$repo/build/tools/minimal-qt-window
for program in "$probe" "$yardstick"; do
  [ -x "$program" ] || { echo "measure-startup: build $program first" >&2; exit 2; }
done

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=$workdir
export VORX_VIRTUAL_BOARD=${VORX_VIRTUAL_BOARD:-VORX_4270-EV}
cd "$workdir"
# A complete settings file, so that start-up shows no message box.
cp "$repo/scripts/complete-settings.cfg" settings.cfg

# One run: "<milliseconds to first paint> <resident KiB>".
measure() {
  local start line
  start=$(date +%s%N)
  line=$("$1" 2>/dev/null | grep '^first-paint-ns')
  awk -v start="$start" '{ printf "%.1f %d\n", ($2 - start) / 1e6, $4 }' <<<"$line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >program.txt
: >yardstick.txt
for _ in $(seq "$runs"); do
  measure "$probe" >>program.txt
  measure "$yardstick" >>yardstick.txt
done

program_ms=$(cut -d' ' -f1 program.txt | median)
program_kib=$(cut -d' ' -f2 program.txt | median)
yard_ms=$(cut -d' ' -f1 yardstick.txt | median)
yard_kib=$(cut -d' ' -f2 yardstick.txt | median)
printf 'runs each:                %d (alternating, %s)\n' "$runs" "$QT_QPA_PLATFORM"
printf 'first paint, median:      program %s ms, minimal Qt window %s ms, ratio %.2f\n' \
  "$program_ms" "$yard_ms" "$(awk -v a="$program_ms" -v b="$yard_ms" 'BEGIN { print a / b }')"
printf 'resident memory, median:  program %s KiB, minimal Qt window %s KiB, ratio %.2f\n' \
  "$program_kib" "$yard_kib" "$(awk -v a="$program_kib" -v b="$yard_kib" 'BEGIN { print a / b }')"
