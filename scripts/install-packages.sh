#!/usr/bin/env bash
# Installs the Debian 12 packages that Telvio needs, when missing, without recommends.
# Usage: install-packages.sh [build|package|test]
#   build    (the default) building and running the program and the simulator
#   package  also building the Debian package
#   test     also running every test and benchmark (includes package)
set -euo pipefail
set_name=${1:-build}

build=(
  cmake g++ make pkg-config
  libwxgtk3.2-dev libgtk-3-dev wx3.2-i18n gettext
  libsystemd-dev  # telviod: the service manager's notify protocol
  # Now-playing sources on the network: HTTP(S) with libcurl (OpenSSL, as Debian's curl),
  # JSON pointers with nlohmann-json, XPath with pugixml.
  libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev
)
# dpkg-shlibdeps computes the package's dependencies; CPack finds the binaries with file.
package=(dpkg-dev file)
test=(
  libgtest-dev libbenchmark-dev
  xvfb xauth xfonts-base trayer twm xdotool
  desktop-file-utils appstream man-db groff-base lintian
  python3-pyatspi at-spi2-core dbus-daemon
  python3-gi
  chromium  # the browser the help test opens pages in, its accessibility tree read over DevTools
  libx11-dev  # the start-up benchmark watches the X server for the window
  valgrind  # the soak (bench/soak.sh) looks for leaks under it
  # The catalog fuzz test: clang's libFuzzer and sanitizer runtimes are a separate package,
  # only recommended by clang, so --no-install-recommends leaves them out.
  clang libclang-rt-14-dev
  systemd  # systemd-analyze verifies the service units (not on a fresh Debian 12)
  python3 openssl  # the status pages' test server and its self-signed certificate
)

case $set_name in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [build|package|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
