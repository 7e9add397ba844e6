"""The program's windows under a real window manager (openbox on Xvfb): where
they open, a second copy's apart from the first's, a refused copy bringing the
copy that drives its board to the front, and that three restarts
leave each where it was, within 2 px, with its title bar on the screen. The program is ended by SIGTERM, which saves as
Quit does; the only waits are for the window manager to frame windows.

Usage: window_places_test.py PROGRAM SETTINGS_FILE
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import VorxProgram, own_serial  # noqa: E402

TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop")
WM_DEADLINE_S = 30
WM_STARTS = 2
END_TIMEOUT_S = 30
ASK_AGAIN_S = 1.0
TOLERANCE_PX = 2
MENU_BAR_PX = 15  # less than any menu bar's height

MAIN = "^Vorxlabs: "
BOARD = "^Virtual evaluation board$"
SECONDARY = {"Raw Data": ("alt+d", "^Raw Data$"), "register": ("alt+r", "^PANEL3WIRE|Register"),
             "Monitors": ("ctrl+m", "^Monitors$")}


def poll(condition, what):
    """Asks until the window manager has done what it was asked, or fails at the deadline."""
    deadline = time.monotonic() + WM_DEADLINE_S
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    raise AssertionError("the window manager did not " + what + " within %d s" % WM_DEADLINE_S)


class Display:
    """Xvfb of one screen size with openbox managing it."""

    def __init__(self, size):
        self.errors = tempfile.TemporaryFile(mode="w+")  # what Xvfb and openbox print
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self.errors)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            self.name = ":" + numbers.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.wm_starts = 0
        self.start_wm()
        try:
            poll(self.wm_running, "start")
        except AssertionError as failure:
            self.errors.seek(0)
            said = self.errors.read()
            self.__exit__()
            raise AssertionError(f"{failure} on display {self.name!r}; Xvfb and openbox said: {said!r}") from None

    def start_wm(self):
        self.wm_starts += 1
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=self.errors)

    def wm_running(self):
        """True once openbox manages the screen; an openbox that ended before is started once more."""
        if "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
            return True
        if self.wm.poll() is not None and self.wm_starts < WM_STARTS:
            self.start_wm()
        return False

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=20).stdout

    def windows(self, title):
        return self.run("xdotool", "search", "--onlyvisible", "--name", title).split()

    def frame(self, window):
        """The frame of a window framed by the window manager, as (left, top, width, height); None before."""
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
        info = self.run("xwininfo", "-id", window)
        numbers = {key: int(value) for key, value in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
        if not extents or len(numbers) < 4 or "IsViewable" not in info:
            return None
        left, right, top, bottom = (int(n) for n in extents.groups())
        return (numbers["Absolute upper-left X"] - left, numbers["Absolute upper-left Y"] - top,
                numbers["Width"] + left + right, numbers["Height"] + top + bottom, top)

    def framed(self, title, ask=None):
        """Waits for the window of this title to be shown and framed; its id and frame. `ask` (the
        keys that open it, sent to the main panel) is repeated every second until then: a window
        coming up may take the focus from the main panel before the keys reach it, and asking
        again for a window already open only raises it."""
        asked = [0.0]

        def look():
            for window in self.windows(title):
                frame = self.frame(window)
                if frame:
                    return window, frame
            if ask and time.monotonic() - asked[0] > ASK_AGAIN_S:
                asked[0] = time.monotonic()
                ask()
            return None
        return poll(look, "frame the window " + title)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        for process in (self.wm, self.server):
            process.kill()
            process.wait(timeout=10)
        self.errors.close()


def framed_new(display, title, seen):
    """A window of this title that is not among those seen, once it is shown and framed; its id and frame."""
    def look():
        for window in display.windows(title):
            frame = display.frame(window) if window not in seen else None
            if frame:
                return window, frame
        return None
    return poll(look, "frame a new window " + title)


def above(display, window, other):
    """True when the window stands in front of the other in the window manager's stacking order."""
    listed = re.findall(r"0x[0-9a-f]+", display.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))
    order = [int(number, 16) for number in listed]
    return int(window) in order and int(other) in order and order.index(int(window)) > order.index(int(other))


def start_program(program, directory, display, working=None, tag="WP"):
    """vorx-control on the virtual board in a folder of its own (or in `working`) whose folder also holds
    its user settings and board guards."""
    # A virtual board of its own: its guard meets no copy running elsewhere.
    return VorxProgram(program, directory=working or directory, boards=f"VORX_4270-EV:{own_serial(tag)}",
                       environment=dict(DISPLAY=display.name, XDG_CONFIG_HOME=directory, XDG_RUNTIME_DIR=directory,
                                        HOME=directory, QT_QPA_PLATFORM="xcb"))


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def copies_running_beside():
    """How many copies of the program this user runs on the machine."""
    count = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
            owner = os.stat(f"/proc/{entry}").st_uid
        except OSError:
            continue
        count += name == "vorx-control" and owner == os.getuid()
    return count


class WindowPlaces(unittest.TestCase):
    program = None
    settings = None
    copies_beside = 0

    def setUp(self):
        missing = [tool for tool in TOOLS if not shutil.which(tool)]
        if missing:
            self.skipTest("needs " + ", ".join(missing) + " (scripts/install-deps.sh installs them)")
        if self.copies_beside:
            self.skipTest("another copy of the program runs on this machine for this user: this test's copies "
                          "would take the next copy's place and open their windows offset from it")
        self.directory = tempfile.mkdtemp(prefix="vorx-windows-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        shutil.copy(self.settings, os.path.join(self.directory, "settings.cfg"))

    def forget_places(self):
        shutil.rmtree(os.path.join(self.directory, "Vorxlabs"), ignore_errors=True)

    def one_run(self, display, before_end=None):
        """Starts the program, opens the secondary windows and gives every window's frame."""
        program = start_program(self.program, self.directory, display)
        self.addCleanup(program.close)
        main, frames = display.framed(MAIN)
        places = {"main": frames}
        places["board"] = display.framed(BOARD)[1]
        for name, (keys, title) in SECONDARY.items():
            places[name] = display.framed(title, lambda: display.run(
                "xdotool", "windowactivate", "--sync", main, "key", "--clearmodifiers", keys))[1]
        if before_end:
            places = before_end(display, main, places)
        self.assertEqual(program.end(END_TIMEOUT_S), 0, program.output.text())
        return places

    def check_restarts(self, size, before_end=None):
        with Display(size) as display:
            first = self.one_run(display, before_end)
            restarts = [self.one_run(display) for _ in range(3)]
        width, height = (int(n) for n in size.split("x"))
        for restart, places in enumerate(restarts, 1):
            for name, frame in places.items():
                with self.subTest(size=size, restart=restart, window=name):
                    self.assertLessEqual(abs(frame[0] - first[name][0]), TOLERANCE_PX, (frame, first[name]))
                    self.assertLessEqual(abs(frame[1] - first[name][1]), TOLERANCE_PX, (frame, first[name]))
                    self.assertGreaterEqual(frame[1], 0, "title bar above the screen")
                    self.assertLessEqual(frame[0] + frame[2], width)
                    self.assertLessEqual(frame[1] + frame[4], height)
        return first

    def test_windows_open_apart_and_clear_of_the_main_panel(self):
        for size in ("1366x768", "1920x1080"):
            with self.subTest(size=size):
                self.forget_places()
                with Display(size) as display:
                    places = self.one_run(display)
                main = places["main"]
                self.assertFalse(overlaps(places["board"], main), places)
                menu_band = (main[0], main[1], main[2], main[4] + MENU_BAR_PX)
                corners = {places["board"][:2]}
                for name in SECONDARY:
                    self.assertFalse(overlaps(places[name], menu_band), (name, places))
                    corners.add(places[name][:2])
                self.assertEqual(len(corners), len(SECONDARY) + 1, places)

    def test_three_restarts_leave_every_window_where_it_was(self):
        for size in ("1366x768", "1920x1080"):
            with self.subTest(size=size):
                self.forget_places()
                self.check_restarts(size)

    def start_copy(self, display, tag, working):
        """A copy in a working folder of its own, with a settings file, so that it opens no box."""
        folder = os.path.join(self.directory, working)
        os.mkdir(folder)
        shutil.copy(self.settings, os.path.join(folder, "settings.cfg"))
        copy = start_program(self.program, self.directory, display, folder, tag)
        self.addCleanup(copy.close)
        return copy

    def test_a_second_copy_opens_its_windows_apart_from_the_first_and_a_refused_one_raises_its_board_copy(self):
        """Two copies of one user for two boards: the second's windows stand a step down and to the right.
        A third for the first board is refused, and the first copy's main panel comes to the front."""
        places = []
        mains = []
        with Display("1366x768") as display:
            seen = set()
            for tag in ("WA", "WB"):
                self.start_copy(display, tag, tag)
                main, main_frame = framed_new(display, MAIN, seen)
                board, board_frame = framed_new(display, BOARD, seen)
                seen |= {main, board}
                mains.append(main)
                places.append((main_frame, board_frame))
            poll(lambda: above(display, mains[1], mains[0]), "put the second copy in front")
            refused = self.start_copy(display, "WA", "WA-again")
            self.assertEqual(refused.process.wait(timeout=END_TIMEOUT_S), 1, refused.output.text())
            self.assertIn("Program Already Running", refused.output.text())
            poll(lambda: above(display, mains[0], mains[1]), "bring the first copy's main panel to the front")
        (first, first_board), (second, second_board) = places
        step = (second[0] - first[0], second[1] - first[1])
        self.assertEqual(step[0], step[1], places)
        self.assertGreaterEqual(step[0], MENU_BAR_PX, places)
        self.assertNotEqual(first_board[:2], second_board[:2], places)

    def test_a_main_panel_moved_to_the_top_left_corner_stays_there(self):
        def to_the_corner(display, main, places):
            display.run("xdotool", "windowmove", "--sync", main, "0", "0")
            places["main"] = poll(lambda: (lambda f: f if f and f[:2] == (0, 0) else None)(display.frame(main)),
                                  "move the main panel to the corner")
            return places

        first = self.check_restarts("1366x768", to_the_corner)
        self.assertEqual(first["main"][:2], (0, 0))


if __name__ == "__main__":
    WindowPlaces.program, WindowPlaces.settings = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    WindowPlaces.copies_beside = copies_running_beside()
    unittest.main(argv=sys.argv[:1], verbosity=2)
