#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The window tests run in a real X
# server: a private Xvfb display started here. -noreset: by default the server resets when its
# last client leaves, and a program connecting during that reset is refused ("Unable to
# initialize GTK+"); tests start and end clients back to back all the time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" test
"$top/scripts/build.sh" all
cd "$top/build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j"$(nproc)" "$@"
