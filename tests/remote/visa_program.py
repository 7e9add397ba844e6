"""vorx-control offscreen on a virtual board with its remote interface, in a
scratch working directory of its own, and PyVISA sessions to it."""

import os
import sys

import pyvisa

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import RemoteProgram  # noqa: E402

VISA_TIMEOUT_MS = 10000


class VisaProgram(RemoteProgram):
    """A RemoteProgram (its options are the same) that opens PyVISA sessions to itself."""

    def __init__(self, *arguments, **options):
        super().__init__(*arguments, **options)
        self.resources = pyvisa.ResourceManager("@py")

    def session(self):
        """A PyVISA session to the program's raw SCPI socket."""
        resource = self.resources.open_resource(f"TCPIP::127.0.0.1::{self.port}::SOCKET")
        resource.read_termination = "\n"
        resource.write_termination = "\n"
        resource.timeout = VISA_TIMEOUT_MS
        return resource

    def close(self):
        if hasattr(self, "resources"):
            self.resources.close()
        super().close()
