#!/usr/bin/env bash
# Checks a program's manual page against the program itself: every option its --help lists is
# in the page's OPTIONS section, and every option that section describes is one --help lists.
# The page is read as man renders it, so a misspelt or missing entry shows as it would to a
# reader.
# Usage: check-manual-options.sh PROGRAM PAGE
set -uo pipefail
program=$1 page=$2
source "$(dirname "$0")/require.sh"
require man man-db

[ -f "$page" ] || { echo "FAIL: $page is missing"; exit 1; }

help=$("$program" --help 2>&1); status=$?
[ $status -eq 0 ] || { echo "FAIL: $program --help ended with status $status:"; echo "$help"; exit 1; }

# Options as --help writes them: a dash-led word at the start of a line or after a space, a
# bracket or a comma ("[--charset=<str>]", "  -h, --help").
options_in() {
  grep -oE -- '(^|[][ ,])--?[A-Za-z][A-Za-z0-9-]*' | grep -oE -- '--?[A-Za-z][A-Za-z0-9-]*' |
    sort -u
}
from_help=$(options_in <<< "$help")
[ -n "$from_help" ] || { echo "FAIL: $program --help lists no option:"; echo "$help"; exit 1; }

# The OPTIONS section, rendered wide and unhyphenated so that no option is split, from its
# heading to the next one. Its entries' tags are the lines that start with a dash.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --nh --nj -l "$page" 2>&1)
section=$(awk '/^OPTIONS$/ { on = 1; next } /^[A-Z][A-Z ]*$/ { on = 0 } on' <<< "$rendered")
[ -n "$section" ] || { echo "FAIL: $page has no OPTIONS section"; exit 1; }
from_page=$(grep -E '^ +-' <<< "$section" | options_in)

failures=0
while IFS= read -r option; do
  grep -qE -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|$)" <<< "$(grep -E '^ +-' <<< "$section")" ||
    { echo "FAIL: $option (from --help) has no entry in the OPTIONS of $page"; failures=$((failures + 1)); }
done <<< "$from_help"
while IFS= read -r option; do
  grep -qxF -- "$option" <<< "$from_help" ||
    { echo "FAIL: $page describes $option, which --help does not list"; failures=$((failures + 1)); }
done <<< "$from_page"

if [ $failures -ne 0 ]; then
  echo "--help:"; echo "$help"
  echo "OPTIONS:"; echo "$section"
  exit 1
fi
echo "OK: $page describes $(wc -l <<< "$from_help") options:" $from_help
