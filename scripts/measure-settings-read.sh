#!/bin/sh
# Measures what restoring a settings file costs: the time per restore and the
# growth of peak resident memory, for a complete file, a file holding one
# 300 MiB token, and a 2 GiB sparse file (all zero bytes). The files are made
# in a temporary folder and removed afterwards.
#
# Usage: scripts/measure-settings-read.sh [bench program]
#   defaults to build/bench/bench_settings_restore (build that target first)
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath -m "${1:-$repo/build/bench/bench_settings_restore}")
if [ ! -x "$bench" ]; then
    echo "measure-settings-read: no benchmark at $bench (build bench_settings_restore first)" >&2
    exit 2
fi

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

cp "$repo/scripts/complete-settings.cfg" "$workdir/complete.cfg"
{ printf 'INV1 '; head -c 314572800 /dev/zero | tr '\0' '7'; printf '\n'; } >"$workdir/token-300MiB.cfg"
truncate -s 2G "$workdir/sparse-2GiB.cfg"

# One process per file: the peak resident memory only ever grows.
for file in complete.cfg token-300MiB.cfg sparse-2GiB.cfg; do
    "$bench" --benchmark_counters_tabular=true "$workdir/$file"
done
