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

import pyvisa

# The sweep of one board, beside this script.
from sweep_vth import add_sweep_arguments, argument_parser, open_board, sweep


def arguments():
    parser = argument_parser(__doc__)
    parser.add_argument("--ports", type=int, nargs=2, default=[5025, 5026], metavar="PORT")
    add_sweep_arguments(parser, out="vth_two_boards.csv")
    return parser.parse_args()


def main():
    args = arguments()
    resources = pyvisa.ResourceManager("@py")
    boards = [open_board(resources, args.host, port) for port in args.ports]
    # The serial number names each board in the table: *IDN? is MAKER,DESCRIPTION,SERIAL,VERSION.
    serials = [board.query("*IDN?").split(",")[2] for board in boards]
    if serials[0] == serials[1]:
        raise RuntimeError(f"both ports drive board {serials[0]}")
    sweep(args, [([serial], board) for serial, board in zip(serials, boards)], label_heading=["board"])
    for board in boards:
        board.close()
    resources.close()
    print(f"wrote {args.steps} steps of {' and '.join(serials)} to {args.out}")


if __name__ == "__main__":
    main()
