#!/usr/bin/env bash
# CI: builds the Debian package, installs it with apt-get as on a lab machine,
# checks the installed menu entry (desktop-file-validate), the installed udev
# rule (scripts/udev_rules_check.py) and the package
# (lintian: no error; the rest is printed), runs the installed program on the
# virtual board, and runs the installed `vorx-control --version`. A package
# that was not installed before is removed again at the end.
#
# Usage: scripts/test-package.sh   (as root, or as a user with sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/as-root.sh
export DEBIAN_FRONTEND=noninteractive

deb=$(scripts/package.sh)
echo "test-package: built $deb"
version=$(dpkg-deb --field "$deb" Version)

scratch=$(mktemp -d)
installed_before=no
dpkg-query -W -f='${Status}' vorx-control 2>/dev/null | grep -q "install ok installed" && installed_before=yes
cleanup() {
  rm -rf "$scratch"
  [ "$installed_before" = yes ] || as_root apt-get remove -y -qq vorx-control >/dev/null
}
trap cleanup EXIT
as_root apt-get install -y -qq "$deb"

desktop-file-validate /usr/share/applications/vorx-control.desktop
echo "test-package: desktop-file-validate passed"

# Debian 12's udevadm has no rules check that needs no device: the installed
# rule's keys, operators and values are checked as udev reads them.
scripts/udev_rules_check.py /usr/lib/udev/rules.d/60-vorx-ftdi.rules

lintian --fail-on error --display-level '>=info' "$deb"
echo "test-package: lintian reports no error"

# The installed program at work, offscreen on the virtual board, in a scratch
# folder: the board answers with the program's set-up, and SIGTERM ends the
# program with status 0. The board has a serial number of its own, so that a
# copy of the program running elsewhere on the machine does not keep it out.
cp scripts/complete-settings.cfg "$scratch/settings.cfg"
(
  cd "$scratch"
  export HOME=$scratch XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen VORX_VIRTUAL_BOARD=VORX_4270-EV:PKG$$ \
    VORX_VIRTUAL_BOARD_CONTROL=$scratch/board.sock
  /usr/bin/vorx-control >program.log 2>&1 &
  program=$!
  for _ in $(seq 100); do [ -S board.sock ] && break; sleep 0.1; done
  state=$(timeout 10 python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.sendall(b"state\n")
print(s.makefile().readline().strip())' board.sock) || state="no answer"
  kill -TERM "$program"
  status=0
  wait "$program" || status=$?
  echo "test-package: the installed program on the virtual board: $state; SIGTERM ended it with status $status"
  [[ $state == "plugged 1 bitmode 1 mask 0xBF setup 1 1 "* ]] && [ "$status" -eq 0 ] ||
    { cat program.log >&2; exit 1; }
)

# The installed program's --version, with no display to open: it needs none.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 /usr/bin/vorx-control --version)
echo "test-package: vorx-control --version: $answer"
grep -qF "$version" <<<"$answer" || { echo "test-package: --version does not name $version" >&2; exit 1; }
