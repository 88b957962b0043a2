#!/usr/bin/env bash
# Start-up time (launch to window on screen) and resident memory of telvio against the
# smallest toolkit frame, side by side in one run on a private Xvfb display.
# Usage: bench/startup_memory.sh [runs]   (builds first; prints medians and the two ratios)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
"$top/scripts/build.sh" > /dev/null
build="$top/build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Melvank" "$work/aircue"
printf 'WorkingDir=%s\n' "$work/aircue" > "$work/config/Melvank/Aircue.conf"

# measure NAME TITLE COMMAND...: prints "milliseconds kilobytes" for one launch.
measure() {
  local title=$1; shift
  local start end pid rss
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$work/config" "$@" & pid=$!
  xdotool search --sync --onlyvisible --name "^${title}\$" > /dev/null
  end=$(date +%s%N)
  sleep 1  # let the window settle before reading its memory
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

run_all() {
  local telvio_t=() telvio_m=() minimal_t=() minimal_m=() t m
  for _ in $(seq "$runs"); do
    read -r t m < <(measure Telvio "$build/telvio"); telvio_t+=("$t"); telvio_m+=("$m")
    read -r t m < <(measure Minimal "$build/bench/minimal_frame"); minimal_t+=("$t"); minimal_m+=("$m")
  done
  local tt tm mt mm
  tt=$(printf '%s\n' "${telvio_t[@]}" | median); tm=$(printf '%s\n' "${telvio_m[@]}" | median)
  mt=$(printf '%s\n' "${minimal_t[@]}" | median); mm=$(printf '%s\n' "${minimal_m[@]}" | median)
  printf 'start-up to window shown (median of %d): telvio %d ms, minimal frame %d ms\n' "$runs" "$tt" "$mt"
  printf 'resident memory (median of %d):         telvio %d KiB, minimal frame %d KiB\n' "$runs" "$tm" "$mm"
  awk -v a="$tt" -v b="$mt" 'BEGIN {printf "start-up ratio: %.2f (target at most 1.30)\n", a / b}'
  awk -v a="$tm" -v b="$mm" 'BEGIN {printf "memory ratio:   %.2f (target at most 1.30)\n", a / b}'
}

run_all
