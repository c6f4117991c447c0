#!/usr/bin/env bash
# Rewrites the expected transcripts of the named scenarios (all when none
# are named) from the current build. Read the diff before committing it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=${REPLAY:-$here/../../build/tools/tarvik-replay}
cd "$here"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(ls *.scn | sed 's/\.scn$//'))
for n in "${names[@]}"; do
  cmake -DREPLAY="$replay" -DSCRIPT="$here/$n.scn" -DEXPECTED="$here/$n.expected" \
        -DWORK="/tmp/tarvik-scenario/$n" -DCORPUS="$here/../../fuzz/corpus" -DFILES="$here/files" \
        -DUPDATE=1 -P run_scenario.cmake
done
