#!/usr/bin/env bash
# Installs what is missing and writes the Debian package build/telvio_<version>_<arch>.deb
# (on a PC: build/telvio_1.1-1_amd64.deb); install it with
#   apt install ./build/telvio_1.1-1_amd64.deb
# The package is built in a folder of its own, build/deb, with no tests and with Debian's
# compiler and linker flags (hardening included), so build/ keeps the developers' settings.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" package

cd "$top"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
deb_build="$top/build/deb"
cmake -S "$top" -B "$deb_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$deb_build" -j"$(nproc)"
cd "$deb_build"
cpack -B "$top/build"
