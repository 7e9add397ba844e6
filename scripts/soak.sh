#!/usr/bin/env bash
# A soak of the program's link to the board: the program runs on an emulated
# FTDI chip (or the virtual board), an operator drives it over SCPI, and the
# link is put through faults in rounds (replugs of 10 ms to 3 s and storms of
# short ones, unplugs, a plug pulled in the middle of a write, a cut write in
# the replay after a replug, replugs in MMEM:LOAD and in a read-back, and on
# the emulated chip bursts of failing transfers, a chip that stops answering,
# also as it is opened, then answers again or goes away). After each fault the
# board's sixteen DAC codes and its register must be what the panel shows, and
# no reading the board never gave may be logged or shown. On the emulated
# chip a short run follows with the program's start-up "Restore Error" box
# open all along (no settings file), replugging while it is up.
# scripts/soak/__main__.py says how the board is checked.
#
# Usage: scripts/soak.sh [--minutes N | --rounds N] [--seed S] [--virtual] [--build-dir DIR]
#                        [--action-log FILE]
#   --minutes N  about how long to run (2 unless given; fractions allowed): so many rounds a minute
#   --rounds N   how many rounds to run (one round: operator changes, a restore, one fault)
#   --seed S     the seed of the operator's changes and the faults (from the
#                clock unless given; printed either way): one seed and one
#                number of rounds repeat a run's actions
#   --virtual    on the virtual board instead of the emulated chip (no bursts
#                or hangs)
#   --build-dir DIR  the build folder of the program and the emulator (build/
#                unless given; a sanitizer's build, say)
#   --action-log FILE  where the actions are logged (the scratch directory's
#                actions.log unless given)
# Builds the program and the emulator there when they are missing. Prints
# the faults injected by kind, the replugs, the divergences, the false
# readings and the program's resident memory at start and end; exits 1 on any
# divergence or false reading. Everything it starts ends with it.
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
