#!/usr/bin/env bash
# Sets up the machine, builds everything in Release and runs the program's main job:
# the engine's answer on the start position at the three strengths of the local game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
start="rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"
for depth in 1 3 5; do
  echo "depth $depth: $(build/release/bench/engine_bench search "$start" 10000 "$depth")"
done
