#!/usr/bin/env bash
# Soak: song changes through the engine to a pseudo-terminal (bench/soak_monitor), under
# valgrind for leaks and natively for the resident memory, which valgrind's own would hide.
# The one suppression (bench/soak.supp) is a false report inside the toolkit at exit.
#
#   native   CHANGES changes (default 10000): VmRSS at start, after 100 changes, at the end
#   valgrind VALGRIND_CHANGES changes (default the same), --leak-check=full --error-exitcode=1;
#            its VmRSS figures are valgrind's own and do not count
#
# Usage: bench/soak.sh [CHANGES [VALGRIND_CHANGES]]   (BUILD_DIR overrides build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
changes=${1:-10000}
valgrind_changes=${2:-$changes}
command -v valgrind > /dev/null ||
  { echo "valgrind is missing: run scripts/install-packages.sh test" >&2; exit 1; }

echo "building..." >&2
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON > /dev/null
cmake --build "$build" -j2 --target soak_monitor > /dev/null

echo "== native, $changes changes"
start=$(date +%s)
"$build/bench/soak_monitor" "$changes"
echo "took $(( $(date +%s) - start )) s"

echo "== valgrind, $valgrind_changes changes"
start=$(date +%s)
status=0
valgrind --leak-check=full --error-exitcode=1 --suppressions="$top/bench/soak.supp" \
  "$build/bench/soak_monitor" "$valgrind_changes" || status=$?
echo "took $(( $(date +%s) - start )) s"
exit $status
