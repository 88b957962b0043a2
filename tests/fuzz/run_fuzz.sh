#!/usr/bin/env bash
# A short fuzz run of the catalog check against the toolkit's loader.
# Usage: run_fuzz.sh FUZZER SEED-WRITER LANG-FOLDER SECONDS ARTIFACT-FOLDER
# The corpus starts from the build's own messages catalogs and the hostile seeds; a crashing
# input is kept in ARTIFACT-FOLDER and the run fails.
set -euo pipefail
fuzzer=$1 seed_writer=$2 lang=$3 seconds=$4 artifacts=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/catalog-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/artifacts"
"$seed_writer" "$work/corpus"
# The messages catalogs only: the toolkit's wxstd.mo (150 kB) would slow every execution.
for catalog in "$lang"/*/messages.mo; do
  if [ -e "$catalog" ]; then
    cp "$catalog" "$work/corpus/valid-$(basename "$(dirname "$catalog")").mo"
  fi
done
echo "seeds: $(ls "$work/corpus" | tr '\n' ' ')"

status=0
suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-suppressions.txt
TMPDIR=$work LSAN_OPTIONS="suppressions=$suppressions" "$fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" || status=$?
if [ "$status" -ne 0 ]; then
  mkdir -p "$artifacts"
  cp "$work"/artifacts/* "$artifacts"/ 2>/dev/null || true
  echo "the fuzz run failed (status $status); inputs kept in $artifacts" >&2
fi
exit "$status"
