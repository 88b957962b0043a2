#!/usr/bin/env bash
# Times one PCS-Electronics send, one four-line PIRA send and one UECP send on a pseudo-terminal
# run at the protocol's line speed against their floor (the pauses, 1.83 s and 2.0 s, plus the
# time on the wire; for UECP the frames' line time plus 20 ms each), 20 sends each, and prints
# the worst ratios (target <= 1.005).
# Usage: bench/send_pacing.sh [benchmark options]   (builds first; BUILD_DIR overrides build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON > /dev/null
cmake --build "$build" -j"$(nproc)" --target send_pacing_bench > /dev/null
# The window is created, never shown, but the toolkit still needs a display.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build/bench/send_pacing_bench" "$@"
