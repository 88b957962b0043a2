#!/usr/bin/env bash
# Configures and builds Telvio into build/ (the folder is reused between runs).
# Usage: build.sh [program|all]
#   program  only the program, the simulator and their files: no tests, no benchmarks
#   all      (the default) everything, tests and benchmarks included
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
case ${1:-all} in
  program) testing=OFF ;;
  all) testing=ON ;;
  *) echo "usage: $0 [program|all]" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing \
  > /dev/null
cmake --build "$top/build" -j"$(nproc)"
