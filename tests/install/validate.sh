#!/usr/bin/env bash
# Runs the validator of one installed file and fails on an error or a warning from it:
#   validate.sh desktop FILE    desktop-file-validate (desktop-file-utils): anything it prints
#   validate.sh metainfo FILE   appstreamcli validate --no-net (appstream): errors and warnings
#   validate.sh man FILE        man --warnings -l (man-db, groff-base): anything groff prints
set -uo pipefail
kind=$1 file=$2
source "$(dirname "$0")/require.sh"

[ -f "$file" ] || { echo "FAIL: $file is missing from the install"; exit 1; }

case $kind in
  desktop)
    require desktop-file-validate desktop-file-utils
    # Errors fail it with an exit status; warnings and hints only print.
    output=$(desktop-file-validate "$file" 2>&1); status=$?
    ;;
  metainfo)
    require appstreamcli appstream
    # Fails on errors and warnings; "P:" (pedantic) lines are not shown without --pedantic.
    output=$(appstreamcli validate --no-net --no-color "$file" 2>&1); status=$?
    if [ $status -eq 0 ]; then output=""; fi
    ;;
  man)
    require man man-db
    require groff groff-base
    # Warnings from groff go to standard error; the rendered page is dropped.
    output=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null); status=$?
    ;;
  *)
    echo "FAIL: unknown kind $kind"; exit 2
    ;;
esac

if [ $status -ne 0 ] || [ -n "$output" ]; then
  echo "FAIL: $kind check of $file (exit status $status):"
  echo "$output"
  exit 1
fi
echo "OK: $file"
