#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test suite: once in Release, once under
# AddressSanitizer and UBSan (suites labelled "slow" run in Release only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in release asan; do
  echo "== $preset"
  scripts/build.sh "$preset"
  ctest --preset "$preset" ${XQ_CTEST_ARGS:-}
done
