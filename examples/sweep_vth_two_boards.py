#!/usr/bin/python3
"""Sweep the data threshold (VTH) of two boards at once, one copy of
vorx-control per board, and write both boards' readings at each step to one
CSV file.

Start one copy per board, each with its own board, settings file and port:
    vorx-control --board A1 --settings a1.cfg --remote 5025 &
    vorx-control --board B2 --settings b2.cfg --remote 5026 &
then
    /usr/bin/python3 examples/sweep_vth_two_boards.py --ports 5025 5026 --out vth_two_boards.csv
"""

import argparse
import csv
import time

import pyvisa


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--ports", type=int, nargs=2, default=[5025, 5026], metavar="PORT")
    parser.add_argument("--start", type=float, default=-2.0, help="first VTH value (-2 .. 0)")
    parser.add_argument("--stop", type=float, default=0.0, help="last VTH value (-2 .. 0)")
    parser.add_argument("--steps", type=int, default=11)
    parser.add_argument("--settle", type=float, default=1.1,
                        help="seconds to wait at each step; the monitors are read once a second")
    parser.add_argument("--out", default="vth_two_boards.csv")
    return parser.parse_args()


def open_board(resources, host, port):
    board = resources.open_resource(f"TCPIP::{host}::{port}::SOCKET")
    board.read_termination = "\n"
    board.write_termination = "\n"
    board.timeout = 10000
    return board


def check(board):
    """Stops the sweep at the first error a program reports."""
    error = board.query("SYSTem:ERRor?")
    if not error.startswith("0,"):
        raise RuntimeError(error)


def main():
    args = arguments()
    resources = pyvisa.ResourceManager("@py")
    boards = [open_board(resources, args.host, port) for port in args.ports]
    # The serial number names each board in the table: *IDN? is MAKER,DESCRIPTION,SERIAL,VERSION.
    serials = [board.query("*IDN?").split(",")[2] for board in boards]
    if serials[0] == serials[1]:
        raise RuntimeError(f"both ports drive board {serials[0]}")
    with open(args.out, "w", newline="") as out:
        table = csv.writer(out)
        table.writerow(["board", "vth", "die_temperature_degC", "duty_cycle_1", "duty_cycle_2"])
        for step in range(args.steps):
            vth = args.start + (args.stop - args.start) * step / max(1, args.steps - 1)
            for board in boards:  # both boards move together, then settle together
                board.write(f"DATA:VTH {vth:.4f}")
                check(board)
            time.sleep(args.settle)
            for serial, board in zip(serials, boards):
                temperature, duty1, duty2 = board.query("MEASure:TEMPerature?;DCYCle1?;DCYCle2?").split(";")
                table.writerow([serial, board.query("DATA:VTH?"), temperature, duty1, duty2])
    for board in boards:
        board.close()
    resources.close()
    print(f"wrote {args.steps} steps of {' and '.join(serials)} to {args.out}")


if __name__ == "__main__":
    main()
