#!/usr/bin/python3
"""Sweep the data threshold (VTH) of a running vorx-control, read the die
temperature and the two duty-cycle monitors at each step, and write them to a
CSV file.

Start the program with its remote interface first, e.g.
    vorx-control --remote 5025
then
    /usr/bin/python3 examples/sweep_vth.py --port 5025 --out vth_sweep.csv
"""

import argparse
import csv
import time

import pyvisa

HEADING = ["vth", "die_temperature_degC", "duty_cycle_1", "duty_cycle_2"]


def argument_parser(description):
    """The options every sweep starts with: its description and the host."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    return parser


def add_sweep_arguments(parser, out):
    """The options of the sweep itself, and the CSV file it writes (out unless told)."""
    parser.add_argument("--start", type=float, default=-2.0, help="first VTH value (-2 .. 0)")
    parser.add_argument("--stop", type=float, default=0.0, help="last VTH value (-2 .. 0)")
    parser.add_argument("--steps", type=int, default=11)
    parser.add_argument("--settle", type=float, default=1.1,
                        help="seconds to wait at each step; the monitors are read once a second")
    parser.add_argument("--out", default=out)


def arguments():
    parser = argument_parser(__doc__)
    parser.add_argument("--port", type=int, default=5025)
    add_sweep_arguments(parser, out="vth_sweep.csv")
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


def vth_steps(args):
    for step in range(args.steps):
        yield args.start + (args.stop - args.start) * step / max(1, args.steps - 1)


def readings(board):
    """The board's VTH, die temperature and two duty cycles, as the table holds them."""
    temperature, duty1, duty2 = board.query("MEASure:TEMPerature?;DCYCle1?;DCYCle2?").split(";")
    return [board.query("DATA:VTH?"), temperature, duty1, duty2]


def sweep(args, boards, label_heading=()):
    """Writes args.out: at each VTH step every board moves, all settle together,
    then each gives a row of readings. boards: (label columns, session) pairs, the
    labels leading the board's rows under label_heading."""
    with open(args.out, "w", newline="") as out:
        table = csv.writer(out)
        table.writerow([*label_heading, *HEADING])
        for vth in vth_steps(args):
            for _, board in boards:
                board.write(f"DATA:VTH {vth:.4f}")
                check(board)
            time.sleep(args.settle)
            for labels, board in boards:
                table.writerow([*labels, *readings(board)])


def main():
    args = arguments()
    resources = pyvisa.ResourceManager("@py")
    board = open_board(resources, args.host, args.port)
    print(board.query("*IDN?"))
    sweep(args, [((), board)])
    board.close()
    resources.close()
    print(f"wrote {args.steps} rows to {args.out}")


if __name__ == "__main__":
    main()
