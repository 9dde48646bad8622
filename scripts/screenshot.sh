#!/usr/bin/env bash
# Takes docs/screenshot.png from the real game window under Xvfb: the title
# left behind, soldier 1 chosen and its movement reach shown.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j"$(nproc)" --target kelvaran game_data

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 > /dev/null 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

(cd build/release && exec ./kelvaran) &
game=$!
window=$(timeout 10 xdotool search --sync --name '^Kelvaran$' | head -n 1)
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
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/screenshot.png
press Escape
wait "$game" || true
game=""
echo "wrote docs/screenshot.png (${WIDTH}x${HEIGHT})"
