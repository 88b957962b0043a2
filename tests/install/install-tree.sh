#!/usr/bin/env bash
# Test fixture: installs the build folder's program into a fresh DESTDIR under the /usr prefix,
# stripped, as the Debian package holds it.
# Usage: install-tree.sh BUILD_DIR ROOT
set -euo pipefail
build=$1 root=$2
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip > /dev/null
echo "installed into $root"
