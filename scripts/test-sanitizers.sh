#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs them,
# case by case and then each binary whole and shuffled, then the tests that cross threads and a minute of each
# soak with ThreadSanitizer from build-tsan/, then runs every fuzz target for 60 s (scripts/fuzz.sh).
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
whole_then_shuffled env QT_QPA_PLATFORM=offscreen build-sanitize/tests/golden_tests
whole_then_shuffled tests/usb_emulation/run-under-umockdev.sh build-sanitize/tests/usb_emulation/usb_emulation_tests

# ThreadSanitizer, built into build-tsan/: the suites that cross the user-interface and link threads (the
# link, the watchdog, the read-back, the remote interface, the board window, the emulated chip, the real
# program driven over its remote port), then a minute of each soak. Any report ends the process that made
# it with status 66, which fails its test or the soak. Reports go to standard error: umockdev's preload
# library does not survive TSan's log_path.
cmake -S . -B build-tsan -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORX_TSAN=ON -DVORX_WARNINGS_AS_ERRORS=ON
cmake --build build-tsan -j"$(nproc)" --target unit_tests gui_tests golden_tests usb_emulation_tests vorx-control \
  vorx-usb-emulator
(
  export TSAN_OPTIONS="halt_on_error=1:exitcode=66:suppressions=$PWD/tests/tsan-suppressions.txt"
  crossing='^(LinkFailure|Watchdog|Readback|Remote[A-Za-z]*|BoardWindow[A-Za-z]*|BoardMenuTest|BoardControl[A-Za-z]*'
  crossing+='|BoardFollowsPanel|ToolkitOperatorsTest|StartupTest|MacroTest|BoardConnectionTest|ProgramProcess'
  crossing+='|Emulated[A-Za-z]*|Listing|LinkBacklog|BoardGuard)\.|^Scenarios/GoldenTranscript\.'
  crossing+='|^(pyvisa_remote|two_boards|endings_save)$'
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" -R "$crossing"
  scripts/soak.sh --minutes 1 --seed 1 --build-dir build-tsan
  scripts/soak.sh --minutes 1 --seed 1 --virtual --build-dir build-tsan
)
# The libFuzzer targets, built with clang into build-fuzz/, 60 s each.
scripts/fuzz.sh 60
