#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs them,
# case by case and then each binary whole and shuffled, then runs every fuzz target for 60 s (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-sanitize -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug \
  -DVORX_SANITIZE=ON -DVORX_WARNINGS_AS_ERRORS=ON
cmake --build build-sanitize -j"$(nproc)" --target unit_tests gui_tests golden_tests usb_emulation_tests vorx-control vorx-usb-emulator
export ASAN_OPTIONS=abort_on_error=0:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
# ctest runs each case in a process of its own; each binary also passes run whole in one process, and
# shuffled, so that no case leans on what an earlier one left behind.
whole_then_shuffled() {
  "$@" --gtest_brief=1
  "$@" --gtest_brief=1 --gtest_shuffle --gtest_random_seed=1
}
whole_then_shuffled build-sanitize/tests/unit_tests
whole_then_shuffled env QT_QPA_PLATFORM=offscreen build-sanitize/tests/gui_tests
whole_then_shuffled tests/usb_emulation/run-under-umockdev.sh build-sanitize/tests/usb_emulation/usb_emulation_tests
# The libFuzzer targets, built with clang into build-fuzz/, 60 s each.
scripts/fuzz.sh 60
