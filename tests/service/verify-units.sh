#!/usr/bin/env bash
# systemd-analyze verify on telviod's system and user units, with ExecStart pointed at the
# built program (the installed path need not exist here). Skipped (77) without systemd-analyze.
set -euo pipefail
program=$1 units=$2
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for unit in telviod.service telviod-user.service; do
  sed "s|/usr/sbin/telviod|$program|" "$units/$unit" > "$work/$unit"
done
# Messages about the machine's own units (none running in a container) are no fault of ours.
status=0
for unit in telviod.service telviod-user.service; do
  output=$(systemd-analyze verify --man=no "$work/$unit" 2>&1) || status=1
  ours=$(grep -F "$unit" <<<"$output" || true)
  if [ -n "$ours" ]; then echo "$ours"; status=1; else status=0; fi
  [ $status -eq 0 ] || exit 1
done
echo "both units verified"
