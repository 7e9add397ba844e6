#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORX_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
# Two minutes of the link's soak on the emulated chip, one on the virtual board.
scripts/soak.sh --minutes 2 --seed 1
scripts/soak.sh --minutes 1 --seed 1 --virtual
