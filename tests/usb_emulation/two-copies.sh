#!/bin/sh
# Two copies of the program, each on its own emulated chip (one testbed
# each) and each asked for its board by serial number, run side by side:
# both reach start-up's idle pattern and end cleanly, so the guard of one
# board does not keep the copy for the other out.
#
# Usage: two-copies.sh RUN_UNDER_UMOCKDEV EMULATOR PROGRAM
set -u
run=$1
emulator=$2
program=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy() { # serial description
    mkdir -p "$scratch/$1"
    (cd "$scratch/$1" && XDG_RUNTIME_DIR="$scratch/$1" "$run" "$emulator" --chip "$2:$1" --until-idle --timeout 30 \
        -- "$program" --board "$1" >"$scratch/$1.out" 2>&1)
    echo $? >"$scratch/$1.status"
}
copy EMUA1 VORX_4270-EV &
copy EMUB2 VORX_4271-EV &
wait

failed=0
for serial in EMUA1 EMUB2; do
    cat "$scratch/$serial.out"
    if [ "$(cat "$scratch/$serial.status")" != 0 ]; then
        echo "two-copies: the copy for $serial ended with status $(cat "$scratch/$serial.status")" >&2
        failed=1
    elif ! grep -q "DACs set up 1 1" "$scratch/$serial.out"; then
        echo "two-copies: the copy for $serial did not set its board up" >&2
        failed=1
    fi
done
exit $failed
