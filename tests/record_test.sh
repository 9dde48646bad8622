#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the built game in a real X window under Xvfb, with xdotool keys as
# a player would press them, and checks what it records:
#  1. the recording, replayed by kelvaran-replay, makes the same kit calls
#     frame for frame as the game made in the window (KELVARAN_KIT_TRACE);
#  2. a game killed mid-battle leaves a recording that plays up to its last
#     second;
#  3. a folder the game may not write in gives one warning, and the game
#     plays on;
#  4. --watch shows the recording, keeps its last frame once it is over,
#     and Escape ends it with status 0, recording nothing.
#   usage: record_test.sh BINARY DATA_DIR REPLAY
# DATA_DIR holds image/ and txt/; REPLAY is kelvaran-replay. Prints one
# PASS/FAIL line per check; exits non-zero if any check fails.
set -u

# Waits are capped only against a hang: a machine busy with builds can
# take many seconds to show a window, end a game or play its frames.
readonly QuitWaitSeconds=15
readonly RecordedWaitSeconds=30
# Hard cap on any one game run, so nothing outlives a hung check.
readonly GameLimitSeconds=120

source "$(dirname "$0")/x_session.sh"

ReadGameArguments REPLAY -- "$@"
if [[ ! -x "$replay" ]]; then
  echo "FAIL: $replay is not executable"
  exit 1
fi
RequireTools Xvfb xdotool import convert timeout setpriv sha256sum

work=$(mktemp -d "${TMPDIR:-/tmp}/record_test.XXXXXX")
StartXServer
recordings="$XDG_DATA_HOME/kelvaran/recordings"

ShowLog() {
  sed 's/^/    | /' "$work/$1.log" | tail -n 20
}

# Starts the game from the data folder: NAME, then its arguments. The
# environment may carry more (KELVARAN_KIT_TRACE, XDG_DATA_HOME), and
# $asUser may hold a command to run it as someone else.
StartGame() {
  local name=$1
  shift
  (cd "$data" && exec timeout -k 2 "$GameLimitSeconds" ${asUser:-} "$binary" "$@") \
    >"$work/$name.log" 2>&1 &
  gamePid=$!
}

Focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  sleep 0.3
}

# The game's window, focused, in $window; false, with a FAIL line, when none
# came. LABEL, then the game's NAME as StartGame was given it.
AwaitWindow() {
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$1: no window within ${WindowWaitSeconds} s"
    ShowLog "$2"
    return 1
  fi
  Focus "$window"
}

# Presses each key briefly, with a pause between them.
Press() {
  local key
  for key in "$@"; do
    xdotool keydown "$key" sleep 0.1 keyup "$key"
    sleep 0.25
  done
}

# The recordings made so far, oldest first.
Recordings() {
  ls -1 "$recordings"/*.kvr 2>/dev/null | sort
}

# The frames a recording plays: the sum of its runs.
FramesIn() {
  awk '!/^#/ && NF { frames += $1 } END { print frames + 0 }' "$1"
}

# The frames of each line of a recording after its last Down, one a line;
# none before a Down is written.
RunsAfterDown() {
  awk '!/^#/ && NF { if (/ Down$/) { n = 0; down = 1 } else runs[++n] = $1 }
       END { for (i = 1; down && i <= n; ++i) print runs[i] }' "$1"
}

# Standard deviation of the window's pixels; 0 for a single colour.
ShotSpread() {
  timeout 10 import -window "$1" "$work/shot.png" 2>/dev/null || { echo 0; return; }
  timeout 10 convert "$work/shot.png" -format '%[fx:standard_deviation]' info: 2>/dev/null ||
    echo 0
}

# --- 1. A game in the window, and its replay, call for call. ---
KELVARAN_KIT_TRACE="$work/live.trace" StartGame live
recording=""
if AwaitWindow "played game" live; then
  # Leave the title, walk the cursor, open soldier 1's menu and close it,
  # open the system menu on an empty square and step through it.
  Press z Right Right Down Left Left Up Up z x Left Left z Down Up x
  xdotool keydown Right
  sleep 0.8
  xdotool keyup Right
  sleep 0.3
  # The mouse too: a click on soldier 1 opens its menu, a right click
  # closes it, and the pointer leaves the window.
  # The first window is 4:3, and fit fills it with the picture.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((150 * WIDTH / 640)) $((110 * HEIGHT / 480)) sleep 0.3 \
    click 1 sleep 0.3 click 3 sleep 0.3
  xdotool mousemove --window "$window" $((WIDTH + 40)) 10 sleep 0.3
  Press Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "the played game is still running ${QuitWaitSeconds} s after Escape"
    ShowLog live
  elif [[ "$status" -ne 0 ]]; then
    Fail "the played game exited with status $status, not 0"
    ShowLog live
  else
    recording=$(Recordings)
    if [[ $(wc -l <<<"$recording") -eq 1 && -n "$recording" ]]; then
      Pass "one recording: ${recording##*/}"
    else
      Fail "not one recording in $recordings: ${recording:-none}"
      recording=""
    fi
  fi
fi
StopGame

if [[ -n "$recording" ]]; then
  header=$(head -n 3 "$recording")
  if [[ "$header" =~ ^'# kelvaran recording'$'\n''# version '[0-9.]+$'\n''# seed '[0-9]+$ ]]; then
    Pass "the recording begins with its header: ${header//$'\n'/ | }"
  else
    Fail "the recording's header is '${header//$'\n'/ | }'"
  fi
  if grep -q '^KitReadKeyboard Right$' "$work/live.trace" && grep -q ' Right$' "$recording"; then
    Pass "the keys pressed reached the game and the recording"
  else
    Fail "no Right in the game's trace or in the recording"
  fi
  if grep -q '^KitReadPointer [0-9]* [0-9]* L$' "$work/live.trace" &&
    grep -q ' MouseLeft' "$recording" && grep -q ' MouseRight' "$recording" &&
    grep -q 'Pointer -1 -1' "$recording"; then
    Pass "the clicks reached the game and the recording, and the pointer left it"
  else
    Fail "no click in the game's trace, or no clicks and leaving in the recording"
  fi
  (cd "$data" && "$replay" --keys "$recording" --sound) >"$work/replay.out" 2>"$work/replay.err"
  replayStatus=$?
  grep -v -e '^start$' -e '^end$' -e '^frame ' "$work/replay.out" >"$work/replay.trace"
  liveFrames=$(grep -c '^KitProcessMessages$' "$work/live.trace")
  replayFrames=$(grep -c '^frame ' "$work/replay.out")
  liveDigest=$(sha256sum <"$work/live.trace" | cut -c1-16)
  replayDigest=$(sha256sum <"$work/replay.trace" | cut -c1-16)
  if [[ "$replayStatus" -ne 0 || -s "$work/replay.err" ]]; then
    Fail "kelvaran-replay --keys ${recording##*/}: status $replayStatus, $(head -n 1 "$work/replay.err")"
  elif [[ "$liveFrames" -ne "$replayFrames" ]]; then
    Fail "the game ran $liveFrames frames, its replay $replayFrames"
  elif [[ "$liveDigest" != "$replayDigest" ]]; then
    Fail "the replay's kit calls differ from the game's ($liveDigest, $replayDigest):"
    diff "$work/live.trace" "$work/replay.trace" | head -n 10 | sed 's/^/    | /'
  else
    Pass "replayed: $replayFrames frames and $(wc -l <"$work/live.trace") kit calls as played, digest $liveDigest"
  fi
fi

# --- 2. Killed mid-battle, the game leaves what it played up to its last second. ---
before=$(Recordings)
# Not under timeout: the kill must reach the game itself, and it comes soon.
(cd "$data" && exec "$binary") >"$work/killed.log" 2>&1 &
gamePid=$!
if AwaitWindow "killed game" killed; then
  Press z Right Down
  killed=$(GameRecording)
  grep -qxF "$killed" <<<"$before" && killed=""
  # Three lines after the keys: the rest of the second they were let go
  # in, then two whole seconds, each written as it ended.
  written=no
  deadline=$((SECONDS + RecordedWaitSeconds))
  while [[ -n "$killed" ]] && ((SECONDS <= deadline)); do
    [[ "$(RunsAfterDown "$killed" | wc -l)" -ge 3 ]] && written=yes && break
    sleep 0.05
  done
  FramesAfterDown() {
    [[ -n "$killed" ]] && RunsAfterDown "$killed" | awk '{ n += $1 } END { print n + 0 }'
  }
  onDisk=$(FramesAfterDown)
  { kill -KILL "$gamePid" && wait "$gamePid"; } 2>/dev/null
  gamePid=""
  frames=$(FramesAfterDown)
  # A line is written at least once a second: none holds more than a
  # second's 60 frames and the few a late game catches up at once.
  longest=$([[ -n "$killed" ]] && RunsAfterDown "$killed" | sort -n | tail -n 1)
  if [[ -z "$killed" ]]; then
    Fail "killed game: no recording"
  elif [[ "$written" != yes ]]; then
    Fail "killed game: $(RunsAfterDown "$killed" | wc -l) lines after the last key in ${RecordedWaitSeconds} s, not 3"
  elif ! (cd "$data" && "$replay" --keys "$killed" --quiet) 2>"$work/killed.err"; then
    Fail "killed game: its recording does not play: $(head -n 1 "$work/killed.err")"
  elif ! grep -q ' Z$' "$killed" || ! grep -q ' Down$' "$killed"; then
    Fail "killed game: the keys pressed are not in the recording"
  elif [[ "$frames" -lt "$onDisk" ]]; then
    Fail "killed game: $frames frames after the last key, fewer than the $onDisk written before the kill"
  elif [[ "$longest" -gt 70 ]]; then
    Fail "killed game: a line after the last key holds $longest frames, more than a second's"
  else
    Pass "killed game: its recording plays the keys, then $frames frames in lines of at most $longest"
  fi
fi
StopGame

# --- 3. A folder the game may not write in: one warning, and it plays. ---
unwritable="$work/locked"
mkdir -p "$unwritable"
chmod 0555 "$unwritable"
chmod 0711 "$work"
# Its settings it may keep, so that the recording's is the only warning.
settingsForAnyone="$work/settings-for-anyone"
mkdir -p "$settingsForAnyone"
chmod 0777 "$settingsForAnyone"
# Root writes anywhere, so the game runs as nobody then.
asUser=""
[[ $EUID -eq 0 ]] && asUser="setpriv --reuid=65534 --regid=65534 --clear-groups"
XDG_DATA_HOME="$unwritable" XDG_CONFIG_HOME="$settingsForAnyone" StartGame unwritable
asUser=""
if AwaitWindow "unwritable folder" unwritable; then
  Press z Right
  # The game is playing: the cursor moved on the field, drawn anew.
  spread=$(ShotSpread "$window")
  Press Escape
  exited=no
  WaitForExit "$QuitWaitSeconds" && exited=yes
  # Read once the game is over, so that a warning at shut-down counts too.
  said=$(grep '^kelvaran' "$work/unwritable.log")
  want="kelvaran: warning: cannot record this game: $unwritable/kelvaran/recordings: Permission denied"
  if [[ "$exited" != yes ]]; then
    Fail "unwritable folder: still running ${QuitWaitSeconds} s after Escape"
  elif [[ "$status" -ne 0 ]]; then
    Fail "unwritable folder: status $status, not 0"
    ShowLog unwritable
  elif [[ "$said" != "$want" ]]; then
    Fail "unwritable folder: said '$said', not '$want'"
  elif ! awk -v s="$spread" 'BEGIN { exit !(s > 0) }'; then
    Fail "unwritable folder: the window was blank"
  else
    Pass "unwritable folder: one warning ($want), and the game played and ended with 0"
  fi
fi
StopGame
chmod 0700 "$work"

# --- 4. --watch: the recording plays, its last frame stays, Escape ends it. ---
if [[ -n "$recording" ]]; then
  before=$(Recordings)
  recorded=$(FramesIn "$recording")
  # The picture is taken once the recording should be over; the game's
  # frame log then tells whether it was. If the machine was too busy for
  # that, the whole run is tried again, waiting longer.
  for extraSeconds in 1.5 5 15; do
    KELVARAN_FRAME_LOG="$work/watch-frames.log" StartGame watch --watch "$recording"
    AwaitWindow "--watch" watch || break
    sleep "$(awk -v f="$recorded" -v extra="$extraSeconds" 'BEGIN { print f / 60 + extra }')"
    shotAt=$(date +%s%N)
    spread=$(ShotSpread "$window")
    running=yes
    kill -0 "$gamePid" 2>/dev/null || running=no
    Press space space Escape
    exited=no
    WaitForExit "$QuitWaitSeconds" && exited=yes
    shown=$(awk -v to="$shotAt" '!/^#/ && $1 < to { n++ } END { print n + 0 }' \
      "$work/watch-frames.log" 2>/dev/null)
    [[ "$running" != yes || "$exited" != yes || "$shown" -gt "$recorded" ]] && break
    StopGame
  done
  if [[ -z "$window" ]]; then
    :
  elif [[ "$running" != yes ]]; then
    Fail "--watch: ended by itself when the recording did"
    ShowLog watch
  elif [[ "$shown" -le "$recorded" ]]; then
    Fail "--watch: $shown frames shown before the picture was taken, the recording's $recorded not yet over"
  elif ! awk -v s="$spread" 'BEGIN { exit !(s > 0) }'; then
    Fail "--watch: the window is blank once the recording is over"
  elif [[ "$exited" != yes ]]; then
    Fail "--watch: still running ${QuitWaitSeconds} s after Escape"
  elif [[ "$status" -ne 0 ]] || grep -q '^kelvaran' "$work/watch.log"; then
    Fail "--watch: status $status, said '$(grep -m 1 '^kelvaran' "$work/watch.log")'"
  elif [[ "$(Recordings)" != "$before" ]]; then
    Fail "--watch: watching made a recording"
  else
    Pass "--watch: the last frame stays after the recording's $recorded frames (spread $spread);" \
      "Escape ends it with 0; nothing recorded"
  fi
  StopGame
fi

if [[ "$failures" -gt 0 ]]; then
  echo "record_test: $failures check(s) failed"
  exit 1
fi
echo "record_test: all checks passed"
