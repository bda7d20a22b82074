#!/usr/bin/env bash
# Configures and builds one CMake preset (release, debug or asan).
set -euo pipefail
preset=${1:-release}
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${XQ_JOBS:-$(nproc)}"
