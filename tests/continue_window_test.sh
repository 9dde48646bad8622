#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A battle killed in a real X window under Xvfb goes on where it was:
#  1. a game killed with SIGKILL mid-battle leaves its recording;
#  2. the title then offers it, and C takes the offer: the first frame the
#     window shows (KELVARAN_KIT_TRACE) draws what kelvaran-replay draws for
#     the recording's last frame, and starts the battle's music, nothing
#     having been heard of the frames played unseen;
#  3. --continue goes on with it at once, without the title, and the one
#     recording then replays from its start.
#   usage: continue_window_test.sh BINARY DATA_DIR REPLAY
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

readonly QuitWaitSeconds=5
readonly GameLimitSeconds=60

source "$(dirname "$0")/x_session.sh"

ReadGameArguments REPLAY -- "$@"
RequireTools Xvfb xdotool timeout
work=$(mktemp -d "${TMPDIR:-/tmp}/continue_window_test.XXXXXX")
StartXServer
recordings="$XDG_DATA_HOME/kelvaran/recordings"

ShowLog() { sed 's/^/    | /' "$work/$1.log" | tail -n 20; }

# NAME, then the game's arguments; the game is capped in time, unless
# $uncapped is set: then $gamePid is the game itself, to be killed.
StartGame() {
  local name=$1
  shift
  if [[ -n "${uncapped:-}" ]]; then
    (cd "$data" && exec "$binary" "$@") >"$work/$name.log" 2>&1 &
  else
    (cd "$data" && exec timeout -k 2 "$GameLimitSeconds" "$binary" "$@") >"$work/$name.log" 2>&1 &
  fi
  gamePid=$!
}

# The calls the trace made between its line $2 and the next flip: one frame.
FrameAfter() {
  awk -v mark="$2" 'found && /^KitFlip$/ { print; exit } found && !/^KitRead/ { print }
    $0 == mark { found = 1 }' "$1"
}

# The game's sound calls, which a replay without --sound never makes.
readonly SoundCalls='^Kit(PlaySound|PlayMusic|StopMusic|PauseMusic)( |$)'

# The sound calls the trace $1 made while its frames were played unseen.
UnseenSounds() {
  awk '/^KitSetUnseen 1$/ { unseen = 1; next } /^KitSetUnseen 0$/ { exit } unseen' "$1" |
    grep -Ec "$SoundCalls"
}

# The draws of the last frame a replay of recording $1 shows.
LastReplayedFrame() {
  (cd "$data" && "$replay" --keys "$1") 2>/dev/null |
    awk '/^frame / { frame = "" ; next } /^end$/ { exit } !/^KitRead/ { frame = frame $0 "\n" }
      /^KitFlip$/ { last = frame } END { printf "%s", last }'
}

# --- 1. Killed mid-battle. ---
uncapped=1 StartGame killed
recording=""
if AwaitWindow "the battle" killed; then
  # Leave the title, choose soldier 1 and walk it two squares right.
  Press z Right Right Down z z Right Right z
  recording=$(ls -1 "$recordings"/*.kvr 2>/dev/null | head -n 1)
  if [[ -n "$recording" ]] && AwaitLine "$recording" 5 '^# turn 1$' &&
    AwaitLine "$recording" 5 ' Right$'; then
    kill -KILL "$gamePid"
    wait "$gamePid" 2>/dev/null
    gamePid=""
    cp "$recording" "$work/killed.kvr"
    Pass "killed mid-battle, its recording kept ($(grep -c . "$recording") lines)"
  else
    Fail "no recording of the battle in $recordings"
    recording=""
  fi
fi
StopGame

# --- 2. The title offers it; C takes it. ---
if [[ -n "$recording" ]]; then
  KELVARAN_KIT_TRACE="$work/offer.trace" StartGame offer
  if AwaitWindow "the title with the offer" offer; then
    if AwaitLine "$work/offer.trace" 5 'KitDrawTextF .*"C: 前回の戦いを続ける（ターン 1）"'; then
      Pass "the title offers the battle left unfinished"
    else
      Fail "the title does not offer the battle"
    fi
    Press c
    if AwaitLine "$work/offer.trace" 10 '^KitSetUnseen 0$'; then
      heard=$(FrameAfter "$work/offer.trace" "KitSetUnseen 0")
      shown=$(grep -Ev "$SoundCalls" <<<"$heard")
      wanted=$(LastReplayedFrame "$work/killed.kvr")
      if [[ -n "$wanted" && "$shown" == "$wanted" ]]; then
        Pass "C goes on: the first frame shown is the replay's last ($(wc -l <<<"$shown") calls)"
      else
        Fail "the first frame shown after C differs from the replay's last"
        diff <(echo "$shown") <(echo "$wanted") | head -n 10 | sed 's/^/    | /'
      fi
      unseen=$(UnseenSounds "$work/offer.trace")
      if [[ "$unseen" -eq 0 ]] && grep -qx 'KitPlayMusic sound/battle_loop.wav' <<<"$heard"; then
        Pass "C goes on: the battle's music starts with the first frame shown, and the frames played unseen are not heard"
      else
        Fail "C goes on: $unseen sound calls in the frames played unseen; the first frame shown: $(grep -E "$SoundCalls" <<<"$heard" | tr '\n' ' ')"
      fi
    else
      Fail "C did not go on with the battle"
      ShowLog offer
    fi
    Press Right Escape
    WaitForExit "$QuitWaitSeconds" || Fail "still running ${QuitWaitSeconds} s after Escape"
    count=$(ls -1 "$recordings"/*.kvr | wc -l)
    if [[ "$count" -eq 1 ]]; then
      Pass "the battle went on in its own recording, and the run's own is gone"
    else
      Fail "$count recordings, not 1"
    fi
  fi
  StopGame
fi

# --- 3. --continue, without the title; the recording replays whole. ---
if [[ -n "$recording" ]]; then
  KELVARAN_KIT_TRACE="$work/continue.trace" StartGame continue --continue
  if AwaitWindow "--continue" continue; then
    if AwaitLine "$work/continue.trace" 10 '^KitSetUnseen 0$' &&
      ! grep -q 'C: 前回の戦い' "$work/continue.trace"; then
      Pass "--continue goes on at once, without the title"
    else
      Fail "--continue did not go on with the battle at once"
      ShowLog continue
    fi
    Press Left Escape
    WaitForExit "$QuitWaitSeconds" || Fail "still running ${QuitWaitSeconds} s after Escape"
  fi
  StopGame
  if (cd "$data" && "$replay" --quiet --keys "$recording") >"$work/replay.log" 2>&1; then
    Pass "the recording, gone on twice, replays from its start"
  else
    Fail "the recording does not replay: $(head -n 1 "$work/replay.log")"
  fi
fi

exit $((failures > 0))
