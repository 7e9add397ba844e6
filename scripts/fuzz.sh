#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ with clang into build-fuzz/ and runs
# each for the given seconds (default 60), offscreen. Inputs that found new
# paths are kept in build-fuzz/corpus/<target>/; a crash leaves its input in
# build-fuzz/ and ends the script with a failure.
#
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
cmake -S . -B build-fuzz -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVORX_FUZZ=ON
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan-suppressions.txt
# Absolute paths: a target may work in a scratch folder of its own.
out=$PWD/build-fuzz
for target in "$out"/fuzz/*_fuzzer; do
  name=$(basename "$target")
  mkdir -p "$out/corpus/$name"
  echo "fuzz: $name for $seconds s"
  "$target" -max_total_time="$seconds" -artifact_prefix="$out/$name-" "$out/corpus/$name"
done
