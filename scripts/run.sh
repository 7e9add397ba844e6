#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the virtual
# evaluation board (VORX_VIRTUAL_BOARD=VORX_4270-EV unless already set), in
# the working directory run/, where it keeps its settings.cfg.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vorx-control
mkdir -p run
cd run
export VORX_VIRTUAL_BOARD="${VORX_VIRTUAL_BOARD:-VORX_4270-EV}"
exec ../build/vorx-control "$@"
