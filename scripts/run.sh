#!/usr/bin/env bash
# Sets up the machine, builds everything in Release and runs the client: in a window when a
# display exists, otherwise a short headless demo (boot, a visitor login against the program's
# own server, the main menu, a game against the engine) whose screenshots go to build/demo/.
# Arguments are passed to the program (see `xiangqi --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
program=build/release/app/xiangqi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != offscreen ]; then
  exec "$program" "$@"
fi
echo "No display: running the headless demo. To run it yourself without a display:"
echo "  $program --headless --seed 1 --script scripts/demo/headless.rts"
mkdir -p build/demo
"$program" --headless --seed 1 --script scripts/demo/headless.rts "$@"
echo "Screenshots: build/demo/main_menu.png build/demo/table.png"
