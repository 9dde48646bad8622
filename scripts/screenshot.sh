#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png from the real game window under Xvfb: the title
# left behind, soldier 1 chosen and its movement reach shown.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly WindowWaitSeconds=10

scripts/install-deps.sh --test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j"$(nproc)" --target kelvaran game_data

# From here on failures are checked one by one, so the shared clean-up
# always gets to stop the game and the X server.
set +e
source tests/x_session.sh
RequireTools Xvfb xdotool import
work=$(mktemp -d "${TMPDIR:-/tmp}/screenshot.XXXXXX")
StartXServer

(cd build/release && exec ./kelvaran) &
gamePid=$!
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -z "$window" ]]; then
  Fail "no window captioned Kelvaran within ${WindowWaitSeconds} s"
  exit 1
fi
sleep 0.5
# Each key is held for a few frames so the game sees it once.
press() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
  sleep 0.12
}
for key in z Right Right Down z z Right Right Down; do press "$key"; done
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# Taken aside first: docs/screenshot.png is replaced only by a whole
# picture from a game that ended well.
if ! import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/screenshot.png"; then
  Fail "the window could not be captured"
  exit 1
fi
press Escape
if ! WaitForExit 5; then
  Fail "the game was still running 5 s after Escape"
  exit 1
fi
if [[ "$status" -ne 0 ]]; then
  Fail "the game ended with status $status after Escape"
  exit 1
fi
mv "$work/screenshot.png" docs/screenshot.png
echo "wrote docs/screenshot.png (${WIDTH}x${HEIGHT})"
