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


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=5025)
    parser.add_argument("--start", type=float, default=-2.0, help="first VTH value (-2 .. 0)")
    parser.add_argument("--stop", type=float, default=0.0, help="last VTH value (-2 .. 0)")
    parser.add_argument("--steps", type=int, default=11)
    parser.add_argument("--settle", type=float, default=1.1,
                        help="seconds to wait at each step; the monitors are read once a second")
    parser.add_argument("--out", default="vth_sweep.csv")
    return parser.parse_args()


def check(board):
    """Stops the sweep at the first error the program reports."""
    error = board.query("SYSTem:ERRor?")
    if not error.startswith("0,"):
        raise RuntimeError(error)


def main():
    args = arguments()
    resources = pyvisa.ResourceManager("@py")
    board = resources.open_resource(f"TCPIP::{args.host}::{args.port}::SOCKET")
    board.read_termination = "\n"
    board.write_termination = "\n"
    board.timeout = 10000
    print(board.query("*IDN?"))
    with open(args.out, "w", newline="") as out:
        table = csv.writer(out)
        table.writerow(["vth", "die_temperature_degC", "duty_cycle_1", "duty_cycle_2"])
        for step in range(args.steps):
            vth = args.start + (args.stop - args.start) * step / max(1, args.steps - 1)
            board.write(f"DATA:VTH {vth:.4f}")
            check(board)
            time.sleep(args.settle)
            temperature, duty1, duty2 = board.query("MEASure:TEMPerature?;DCYCle1?;DCYCle2?").split(";")
            table.writerow([board.query("DATA:VTH?"), temperature, duty1, duty2])
    board.close()
    resources.close()
    print(f"wrote {args.steps} rows to {args.out}")


if __name__ == "__main__":
    main()
