"""The soak's two lines into the running program, each bounded in time: the
SCPI remote interface (TCP) and the board's control socket (Unix domain).
Both carry one command a line and answer in one line."""

import socket
import time


class NoAnswer(Exception):
    """A peer that did not answer within its time, or went away."""


class LineLink:
    def __init__(self, sock, timeout):
        self._sock = sock
        self._timeout = timeout
        self._buffer = b""

    def send(self, line):
        try:
            self._sock.sendall(line.encode("ascii") + b"\n")
        except OSError as error:
            raise NoAnswer(f"{line!r}: {error}") from error

    def read_line(self, what):
        deadline = time.monotonic() + self._timeout
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise NoAnswer(f"{what!r}: no answer within {self._timeout} s")
            self._sock.settimeout(left)
            try:
                chunk = self._sock.recv(4096)
            except socket.timeout:
                continue
            except OSError as error:
                raise NoAnswer(f"{what!r}: {error}") from error
            if not chunk:
                raise NoAnswer(f"{what!r}: connection closed")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line.decode("ascii", "replace").strip()

    def ask(self, line):
        self.send(line)
        return self.read_line(line)

    def close(self):
        self._sock.close()


def open_scpi(port, timeout):
    sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    return LineLink(sock, timeout)


class BoardControl:
    """The control socket of the emulated chip or the virtual board: a fresh
    connection per command, so that no client lingers."""

    def __init__(self, path, timeout=5.0):
        self.path = path
        self._timeout = timeout

    def ask(self, command):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.settimeout(self._timeout)
        try:
            sock.connect(self.path)
        except OSError as error:
            sock.close()
            raise NoAnswer(f"control {command!r}: {error}") from error
        link = LineLink(sock, self._timeout)
        try:
            return link.ask(command)
        finally:
            link.close()

    def command(self, command):
        answer = self.ask(command)
        if answer != "ok":
            raise NoAnswer(f"control {command!r} answered {answer!r}")

    def state(self):
        return BoardState.parse(self.ask("state"))


class BoardState:
    """plugged P bitmode M mask 0xHH setup A B reg HHHHHHHH dac D0 ... D15"""

    def __init__(self, plugged, bit_mode, mask, set_up, register, codes):
        self.plugged = plugged
        self.bit_mode = bit_mode
        self.mask = mask
        self.set_up = set_up
        self.register = register
        self.codes = codes

    @staticmethod
    def parse(line):
        words = line.split()
        try:
            if words[0:1] + words[2:3] + words[4:5] + words[6:7] + words[9:10] + words[11:12] != [
                "plugged", "bitmode", "mask", "setup", "reg", "dac"
            ] or len(words) != 28:
                raise ValueError
            return BoardState(words[1] == "1", int(words[3]), int(words[5], 16),
                              (words[7] == "1", words[8] == "1"), int(words[10], 16),
                              [int(code) for code in words[12:]])
        except (ValueError, IndexError) as error:
            raise NoAnswer(f"control 'state' answered {line!r}") from error
