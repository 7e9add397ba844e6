#!/usr/bin/env bash
# Installs what is missing, builds the program and the USB emulator, and
# starts the program, unmodified, on an FTDI chip emulated at the kernel's USB
# interface (umockdev): the program reaches it through its libftdi1 backend,
# libftdi1 and libusb, as it reaches a real board. Works in run/, like run.sh.
#
# Usage: scripts/run-emulated-usb.sh [emulator options]
#   --chip DESCRIPTION   a chip reporting this description (VORX_4270-EV unless given; repeat for more)
#   --adc CHANNEL=VOLTS  an input of the board's ADC (channel 3 is the die temperature)
#   --bus-log PATH       the decoded log of what the chip received
#   --bus-vcd PATH       a VCD trace of the chip's lines
#   --timeout SECONDS    end the program after this long
#   --until-idle         end it once the board shows start-up's idle pattern
# kill -USR1 <emulator pid> pulls the first chip's plug, and plugs it in again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vorx-control vorx-usb-emulator
mkdir -p run
cd run
# The virtual board stays off: the emulated chip is the only board.
unset VORX_VIRTUAL_BOARD
exec umockdev-wrapper ../build/tests/usb_emulation/vorx-usb-emulator "$@" -- ../build/vorx-control
