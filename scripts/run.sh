#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the game with the given
# options (kelvaran --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j"$(nproc)" --target kelvaran game_data

cd build/release
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./kelvaran "$@"
fi
# The game knows which options need a window (--help and --version do
# not) and says why it has none; this adds how to get one.
status=0
./kelvaran "$@" || status=$?
if [ "$status" -eq 1 ]; then
  echo "run.sh: no display; start it from a desktop session, or without one: xvfb-run -a scripts/run.sh" >&2
fi
exit "$status"
