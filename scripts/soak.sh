#!/usr/bin/env bash
# A soak of the program's link to the board: the program runs for some
# minutes on an emulated FTDI chip (or the virtual board), an operator drives
# it over SCPI, and the link is put through faults (replugs of 10 ms to 3 s,
# unplugs, a plug pulled in the middle of a write, and on the emulated chip
# bursts of failing transfers and a chip that stops answering, then answers
# again or goes away). After each fault the board's sixteen DAC codes and its
# register must be what the panel shows, and the readings log must hold no
# reading the board never gave. scripts/soak/__main__.py says how the board
# is checked.
#
# Usage: scripts/soak.sh [--minutes N] [--seed S] [--virtual] [--build-dir DIR]
#   --minutes N  how long to run (2 unless given; fractions allowed)
#   --seed S     the seed of the operator's changes and the faults (from the
#                clock unless given; printed either way, so that a run can be
#                repeated)
#   --virtual    on the virtual board instead of the emulated chip (replugs,
#                unplugs and cut writes only)
#   --build-dir DIR  the build folder of the program and the emulator (build/
#                unless given; a sanitizer's build, say)
# Builds the program and the emulator there when they are missing. Prints
# the faults injected by kind, the divergences, the false readings and the
# program's resident memory at start and end; exits 1 on any divergence or
# false reading. Everything it starts ends with it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
virtual=0
soak_arguments=()
while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) build=$(realpath "${2:?--build-dir needs a folder}"); shift 2; continue ;;
    --virtual) virtual=1 ;;
    esac
    soak_arguments+=("$1")
    shift
done

program=$build/vorx-control
emulator=$build/tests/usb_emulation/vorx-usb-emulator
if [ ! -x "$program" ] || { [ "$virtual" = 0 ] && [ ! -x "$emulator" ]; }; then
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j2 --target vorx-control vorx-usb-emulator
fi

if [ "$virtual" = 0 ]; then
    if ! command -v umockdev-wrapper >/dev/null; then
        echo "soak: skipped: umockdev-wrapper is missing (Debian package umockdev); --virtual runs without it"
        exit 0
    fi
    usage=$("$emulator" 2>&1 || true)
    if [[ $usage != *--control* ]]; then
        echo "soak: skipped: this vorx-usb-emulator has no --control socket; --virtual runs without it"
        exit 0
    fi
fi

exec /usr/bin/python3 -B "$root/scripts/soak" --build-dir "$build" --settings "$root/scripts/complete-settings.cfg" \
    "${soak_arguments[@]}"
