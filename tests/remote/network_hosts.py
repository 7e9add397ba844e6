"""Machines on a private network, made of network namespaces on this one: two
hosts joined by a veth pair, each with a system bus of its own (dbus-daemon
on a socket in a scratch folder) and an Avahi daemon on that bus, confined to
the host's end of the link, with its runtime folder on a tmpfs of its own.
Whatever runs in a host reaches its daemon through DBUS_SYSTEM_BUS_ADDRESS, and
has a runtime folder of the host's own (XDG_RUNTIME_DIR).

Needs root (or CAP_NET_ADMIN and CAP_SYS_ADMIN), ip, unshare, dbus-daemon and
avahi-daemon: why_not() says what is missing."""

import os
import shutil
import subprocess
import tempfile
import threading

DAEMON_START_TIMEOUT_S = 30
COMMAND_TIMEOUT_S = 30
MAX_LOG_LINES = 2000

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""

AVAHI_CONFIG = """[server]
host-name={host_name}
use-ipv4=yes
use-ipv6=no
allow-interfaces={link}
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
"""

AVAHI_READY = "Server startup complete"


def why_not():
    """Why this machine cannot make the hosts; None when it can."""
    if os.geteuid() != 0:
        return "making network namespaces needs root"
    for tool in ("ip", "unshare", "dbus-daemon", "avahi-daemon"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    probe = f"vorxprobe{os.getpid()}"
    made = subprocess.run(["ip", "netns", "add", probe], capture_output=True, text=True,
                          timeout=COMMAND_TIMEOUT_S)
    if made.returncode != 0:
        return f"cannot make a network namespace: {made.stderr.strip()}"
    subprocess.run(["ip", "netns", "delete", probe], capture_output=True, timeout=COMMAND_TIMEOUT_S)
    return None


def run(*command):
    subprocess.run(command, check=True, capture_output=True, timeout=COMMAND_TIMEOUT_S)


class Log:
    """The lines a daemon prints, read as it prints them (a bounded record), with a wait for one."""

    def __init__(self, stream):
        self._lines = []
        self._changed = threading.Condition()
        self._ended = False
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in iter(stream.readline, ""):
            with self._changed:
                if len(self._lines) < MAX_LOG_LINES:
                    self._lines.append(line)
                self._changed.notify_all()
        stream.close()
        with self._changed:
            self._ended = True
            self._changed.notify_all()

    def wait_for(self, text, timeout):
        with self._changed:
            return self._changed.wait_for(lambda: self._ended or any(text in line for line in self._lines),
                                          timeout) and any(text in line for line in self._lines)

    def text(self):
        with self._changed:
            return "".join(self._lines)


class Host:
    """One namespace, its end of the link at address (a /24), its bus, and its Avahi daemon once
    start_avahi() has run."""

    def __init__(self, name, link, address, folder):
        self.name = name
        self.link = link
        self.address = address
        self.folder = os.path.join(folder, name)
        os.mkdir(self.folder)
        self.bus_address = f"unix:path={os.path.join(self.folder, 'bus')}"
        # The user's runtime folder of the host, where the program keeps its board guards.
        self.runtime_folder = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime_folder, 0o700)
        self._daemons = []
        self.avahi_log = None

    def command(self, *command):
        """The command line that runs command in this host."""
        return ["ip", "netns", "exec", self.name, *command]

    def variables(self):
        """What a process of this host finds in its environment."""
        return dict(DBUS_SYSTEM_BUS_ADDRESS=self.bus_address, XDG_RUNTIME_DIR=self.runtime_folder)

    def environment(self):
        return dict(os.environ, **self.variables())

    def start_bus(self):
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as file:
            file.write(BUS_CONFIG.format(socket=os.path.join(self.folder, "bus")))
        bus = self._start(self.command("dbus-daemon", f"--config-file={config}", "--nofork", "--print-address"))
        # Its output is read to the end: a daemon whose output pipe is closed dies at its next write.
        if not Log(bus.stdout).wait_for("unix:", DAEMON_START_TIMEOUT_S):
            raise RuntimeError(f"the bus of {self.name} did not start")

    def start_avahi(self):
        config = os.path.join(self.folder, "avahi-daemon.conf")
        with open(config, "w") as file:
            file.write(AVAHI_CONFIG.format(host_name=f"{self.name}-host", link=self.link))
        # A runtime folder of its own: the daemon keeps its pid file there and
        # will not start while another daemon's is present.
        avahi = self._start(self.command(
            "unshare", "--mount", "--propagation", "private", "sh", "-c",
            "mount -t tmpfs tmpfs /run && mkdir /run/avahi-daemon && "
            f"exec avahi-daemon -f {config} --no-drop-root --no-chroot --no-rlimits"))
        self.avahi_log = Log(avahi.stdout)
        if not self.avahi_log.wait_for(AVAHI_READY, DAEMON_START_TIMEOUT_S):
            raise RuntimeError(f"the Avahi daemon of {self.name} did not start:\n{self.avahi_log.text()}")

    def _start(self, command):
        daemon = subprocess.Popen(command, env=self.environment(), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self._daemons.append(daemon)
        return daemon

    def stop(self):
        for daemon in reversed(self._daemons):
            daemon.terminate()
            try:
                daemon.wait(timeout=COMMAND_TIMEOUT_S)
            except subprocess.TimeoutExpired:
                daemon.kill()
                daemon.wait()
        self._daemons = []


class Network:
    """Two hosts, "a" (10.229.29.1) and "b" (10.229.29.2), on one link; close() removes them."""

    def __init__(self):
        tag = f"vx{os.getpid()}"
        self._folder = tempfile.mkdtemp(prefix="vorx-network-")
        self.hosts = []
        try:
            for suffix, address in (("a", "10.229.29.1"), ("b", "10.229.29.2")):
                host = Host(f"{tag}{suffix}", f"{tag}{suffix}", address, self._folder)
                run("ip", "netns", "add", host.name)
                self.hosts.append(host)
            a, b = self.hosts
            run("ip", "link", "add", a.link, "type", "veth", "peer", "name", b.link)
            for host in self.hosts:
                run("ip", "link", "set", host.link, "netns", host.name)
                run("ip", "-n", host.name, "addr", "add", f"{host.address}/24", "dev", host.link)
                run("ip", "-n", host.name, "link", "set", host.link, "up")
                run("ip", "-n", host.name, "link", "set", "lo", "up")
                host.start_bus()
        except BaseException:
            self.close()
            raise

    def close(self):
        for host in self.hosts:
            host.stop()
            subprocess.run(["ip", "netns", "delete", host.name], capture_output=True, timeout=COMMAND_TIMEOUT_S)
        self.hosts = []
        shutil.rmtree(self._folder, ignore_errors=True)
