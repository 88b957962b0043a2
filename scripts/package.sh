#!/usr/bin/env bash
# Installs what is missing and writes the Debian packages build/telvio_<version>_<arch>.deb
# (the window; on a PC: build/telvio_1.1-2_amd64.deb) and build/telviod_<version>_<arch>.deb
# (the service, for a server without a desktop); install either or both with
#   apt install ./build/telvio_1.1-2_amd64.deb ./build/telviod_1.1-2_amd64.deb
# The packages are built in a folder of their own, build/deb, with no tests and with Debian's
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
