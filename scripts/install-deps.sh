#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
# Run as root or through sudo; does nothing when everything is already there.
set -euo pipefail
. "$(dirname "$0")/as-root.sh"

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  qt6-charts-dev libqt6opengl6-dev # Qt Charts' CMake package needs Qt OpenGL's
  libftdi1-dev libusb-1.0-0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sigrok-cli xvfb xauth
  openbox xdotool x11-utils # the windows under a real window manager
  umockdev libumockdev-dev gir1.2-umockdev-1.0
  python3-pyvisa python3-pyvisa-py
  avahi-daemon # the discovery test: a private network of two hosts, each with its daemon
  dbus # the discovery test: a system bus per host
  iproute2 # the discovery test: the hosts' network namespaces and their link
  libavahi-client-dev # the remote port announced on the network (DNS-SD)
  lxi-tools # one-shot clients and the discovery test: lxi scpi -r, lxi discover -m
  netcat-openbsd socat # one-shot clients of the remote interface: tests/remote/one_shot_clients_test.py
  python3-zeroconf # examples/find_boards.py
  clang libclang-rt-14-dev # libFuzzer, for scripts/fuzz.sh
  clang-format # scripts/check-format.sh
  dpkg-dev file lintian desktop-file-utils # the Debian package: scripts/package.sh, scripts/test-package.sh
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
