#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The enemies' danger zone on C, in a real X window under Xvfb:
#  1. on the field, C shows it: the frames that follow draw the danger tint
#     (KELVARAN_KIT_TRACE) under the units, and the settings file keeps
#     danger_zone=yes at once;
#  2. C again hides it, and the file says no;
#  3. a game started on a file that says yes shows it from the first frame
#     of the field, without a key.
#   usage: aids_window_test.sh BINARY DATA_DIR
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

readonly QuitWaitSeconds=5
readonly GameLimitSeconds=60
# Enough game frames for a key to be read and its frame drawn, and for the
# player's banner to pass after the title.
readonly SettleFrames=20
readonly BannerFrames=150
readonly Tint='image/danger_filter.png'

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool timeout
work=$(mktemp -d "${TMPDIR:-/tmp}/aids_window_test.XXXXXX")
StartXServer
settings="$XDG_CONFIG_HOME/kelvaran/settings.ini"

ShowLog() { sed 's/^/    | /' "$work/$1.log" | tail -n 20; }

StartGame() {
  local name=$1
  (cd "$data" && KELVARAN_KIT_TRACE="$work/$name.trace" \
    exec timeout -k 2 "$GameLimitSeconds" "$binary") >"$work/$name.log" 2>&1 &
  gamePid=$!
}

# Presses the key $2, then waits for the game to play $1 frames on.
PressAndSettle() {
  Press "$2"
  WaitForFrames "$(GameRecording)" "$1" 30 || Fail "the game stopped playing after $2"
}

# The calls of the last whole frame in the trace $1.
LastFrame() {
  awk '/^KitFlip$/ { last = frame; frame = "" ; next } { frame = frame $0 "\n" }
    END { printf "%s", last }' "$1"
}

# How many squares the last frame tinted as in danger.
TintedSquares() { LastFrame "$1" | grep -c "^KitDrawImage .* $Tint"; }

SettingIs() { grep -qx "danger_zone=$1" "$settings" 2>/dev/null; }

Quit() {
  Press Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "$1: still running ${QuitWaitSeconds} s after Escape"
    StopGame
  fi
}

# --- 1 and 2: C shows the zone and C hides it, saved each time.
StartGame first
if AwaitWindow first; then
  PressAndSettle "$BannerFrames" z
  before=$(TintedSquares "$work/first.trace")
  PressAndSettle "$SettleFrames" c
  shown=$(TintedSquares "$work/first.trace")
  # The tint goes under the units: drawn before the first unit's sheet.
  order=$(LastFrame "$work/first.trace" | awk -v tint="$Tint" '
    index($0, tint) { last = NR } /\$Actor/ && !first { first = NR }
    END { print (last && first && last < first) ? "under" : "over" }')
  if [[ "$before" -eq 0 && "$shown" -gt 20 && "$order" == under ]] && SettingIs yes; then
    Pass "C shows the danger zone: $shown squares tinted under the units, danger_zone=yes saved"
  else
    Fail "C: $before squares tinted before, $shown after ($order the units); settings: $(grep danger "$settings" 2>/dev/null)"
  fi
  import -window root "$work/shown.png" 2>/dev/null
  PressAndSettle "$SettleFrames" c
  hidden=$(TintedSquares "$work/first.trace")
  if [[ "$hidden" -eq 0 ]] && SettingIs no; then
    Pass "C again hides it, and danger_zone=no is saved"
  else
    Fail "C again: $hidden squares still tinted; settings: $(grep danger "$settings" 2>/dev/null)"
  fi
  Quit first
fi
StopGame

# --- 3: the file's choice, from the first frame of the field.
sed -i 's/^danger_zone=no$/danger_zone=yes/' "$settings"
StartGame second
if AwaitWindow second; then
  PressAndSettle "$BannerFrames" z
  shown=$(TintedSquares "$work/second.trace")
  if [[ "$shown" -gt 20 ]]; then
    Pass "danger_zone=yes in the file shows the zone without a key: $shown squares"
  else
    Fail "danger_zone=yes in the file: $shown squares tinted"
  fi
  Quit second
fi
StopGame

if [[ "$failures" -gt 0 ]]; then
  echo "aids_window_test: $failures check(s) failed"
  exit 1
fi
echo "aids_window_test: all checks passed"
