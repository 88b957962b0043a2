#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Telvio need, when missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libwxgtk3.2-dev wx3.2-i18n gettext
  libgtest-dev libbenchmark-dev
  xvfb xauth xfonts-base trayer twm xdotool
  libx11-dev  # the start-up benchmark watches the X server for the window
)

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
