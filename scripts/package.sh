#!/usr/bin/env bash
# Builds the Debian package of the program (the program, its menu entry and
# icon, the udev rule and the manual page; its dependencies worked out from
# the program's libraries) in build-package/ and prints the package's path,
# vorx-control_<version>_amd64.deb, as the one line on standard output.
#
# Usage: scripts/package.sh   (installs what is missing, as scripts/run.sh does)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$repo/build-package
scripts/install-deps.sh >&2

# The compiler and linker flags of a Debian build (optimisation, every
# hardening feature), with no build type of CMake's own on top; given on the
# command line, as a build directory keeps the flags it was first made with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)

# Installing needs only the program: the tests and tools are not built.
cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >&2
cmake --build "$build" -j"$(nproc)" --target vorx-control >&2
rm -f "$build"/vorx-control_*.deb
(cd "$build" && cpack -G DEB >&2)
packages=("$build"/vorx-control_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "package.sh: cpack made no single package" >&2; exit 1; }
echo "${packages[0]}"
