#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The window tests run in a real X
# server: a private Xvfb display started here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" test
"$top/scripts/build.sh" all
cd "$top/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" "$@"
