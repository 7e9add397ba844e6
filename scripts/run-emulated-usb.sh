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
#   --replug-ms MS       kill -USR1 pulls the first chip's plug for MS ms (at least 10), then plugs it
#                        in again, powered on, as a new device
#   --control PATH       listen for command lines on a Unix-domain stream socket at PATH (removed at
#                        exit), each answered with one line, all on the first chip:
#                          replug MS | unplug | plug | burst MS | hang MS [unplug] | midframe N  -> ok
#                          state -> plugged P bitmode M mask 0xHH setup A B reg HHHHHHHH dac D0 ... D15
#                          anything else -> error unknown command; a line over 256 bytes -> error line
#                          too long, and the client is let go
#                        (see tests/usb_emulation/control_commands.h)
#   --usb-timing         the chip keeps USB time: each transfer completes at the end of its 1 ms
#                        full-speed frame, and bit-bang bytes are clocked out at the divisor's rate
#                        (see tests/usb_emulation/README.md)
# kill -USR1 <emulator pid> without --replug-ms pulls the first chip's plug, and plugs it in again at
# the next one. The exit status is the program's; ended by the emulator, a SIGTERM death counts as 0.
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
