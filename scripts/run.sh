#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the given
# options (kelvaran --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j"$(nproc)" --target kelvaran game_data

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "kelvaran: no display; start it from a desktop session, or without one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
cd build/release
exec ./kelvaran "$@"
