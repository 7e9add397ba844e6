#!/usr/bin/env bash
# Start-up against a yardstick, side by side in one run: the median time from
# process start to the first paint of the main panel, and the resident memory
# at that moment and one second later, of the program and of a minimal Qt 6
# Widgets program showing one empty 930 x 559 window; then the ratios. The
# program has no board unless VORX_VIRTUAL_BOARD names one.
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
cd "$workdir"
# A complete settings file, so that start-up shows no message box.
cp "$repo/scripts/complete-settings.cfg" settings.cfg

# One run: "<milliseconds to first paint> <resident KiB then> <resident KiB 1 s later>".
measure() {
  local start line
  start=$(date +%s%N)
  line=$("$1" 2>/dev/null | grep '^first-paint-ns')
  awk -v start="$start" '{ printf "%.1f %d %d\n", ($2 - start) / 1e6, $4, $6 }' <<<"$line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >program.txt
: >yardstick.txt
for _ in $(seq "$runs"); do
  measure "$probe" >>program.txt
  measure "$yardstick" >>yardstick.txt
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# One line per figure: its name and column, then the medians and their ratio.
report() {
  local program yardstick
  program=$(cut -d' ' -f"$2" program.txt | median)
  yardstick=$(cut -d' ' -f"$2" yardstick.txt | median)
  printf '%-31s program %s %s, minimal Qt window %s %s, ratio %s\n' \
    "$1:" "$program" "$3" "$yardstick" "$3" "$(ratio "$program" "$yardstick")"
}

printf 'runs each:                      %d (alternating, %s, board: %s)\n' \
  "$runs" "$QT_QPA_PLATFORM" "${VORX_VIRTUAL_BOARD:-none}"
report 'first paint, median' 1 ms
report 'resident at first paint' 2 KiB
report 'resident 1 s after first paint' 3 KiB
