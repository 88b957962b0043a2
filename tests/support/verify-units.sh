#!/usr/bin/env bash
# systemd-analyze verify on telviod's units, with ExecStart pointed at the given program (the
# path a unit names need not exist on this machine). Fails when a message names one of the
# units; skipped (77) without systemd-analyze.
# Usage: verify-units.sh PROGRAM UNIT_FILE...
set -euo pipefail
program=$1
shift
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The system and the user unit may have the same name: a folder for each.
index=0
for unit in "$@"; do
  index=$((index + 1))
  name=$(basename "$unit")
  mkdir "$work/$index"
  sed "s|/usr/sbin/telviod|$program|" "$unit" > "$work/$index/$name"
  # Messages about the machine's own units (none running in a container) are no fault of ours.
  output=$(systemd-analyze verify --man=no "$work/$index/$name" 2>&1 || true)
  ours=$(grep -F "$name" <<<"$output" || true)
  if [ -n "$ours" ]; then
    echo "FAIL: $unit:"
    echo "$ours"
    exit 1
  fi
  echo "verified: $unit"
done
