"""The soak's record of what it did, one line an action in the order made:
each operator command over SCPI, each command to the board's control
socket, and each wait the seed chose. Only what the seed decides is
written, never a poll, a time of day or an answer, so that two runs with
one seed on the virtual board write the same lines. What the emulated
chip's timing decides (a cut write that did not land, so the soak pulled
the plug itself) shows as the lines it adds."""


class ActionLog:
    def __init__(self, path):
        self.path = path
        self._file = open(path, "w")
        self.actions = 0

    def record(self, action):
        self._file.write(action + "\n")
        self._file.flush()
        self.actions += 1

    def close(self):
        self._file.close()
