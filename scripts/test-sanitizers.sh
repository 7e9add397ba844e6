#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs them,
# then runs every fuzz target for 60 s (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-sanitize -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug \
  -DVORX_SANITIZE=ON -DVORX_WARNINGS_AS_ERRORS=ON
cmake --build build-sanitize -j"$(nproc)" --target unit_tests gui_tests golden_tests usb_emulation_tests vorx-control vorx-usb-emulator
export ASAN_OPTIONS=abort_on_error=0:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
# The libFuzzer targets, built with clang into build-fuzz/, 60 s each.
scripts/fuzz.sh 60
