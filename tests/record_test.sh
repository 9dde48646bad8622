#!/usr/bin/env bash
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

readonly WindowWaitSeconds=15
readonly QuitWaitSeconds=5
# Hard cap on any one game run, so nothing outlives a hung check.
readonly GameLimitSeconds=60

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
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640))
  xdotool mousemove --window "$window" $((150 * scale)) $((110 * scale)) sleep 0.3 \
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
  started=$(date +%s.%N)
  sleep 2.5
  { kill -KILL "$gamePid" && wait "$gamePid"; } 2>/dev/null
  ran=$(awk -v from="$started" -v now="$(date +%s.%N)" 'BEGIN { print now - from }')
  gamePid=""
  killed=$(comm -13 <(echo "$before") <(Recordings))
  # Of the wait after the last key, all but the last second must be
  # there, at 60 frames a second.
  frames=0
  [[ -n "$killed" ]] && frames=$(awk '!/^#/ && NF { after = / Down$/ ? 0 : after + $1 }
                                      END { print after + 0 }' "$killed")
  least=$(awk -v ran="$ran" 'BEGIN { printf "%d", (ran - 1.05) * 60 }')
  if [[ -z "$killed" ]]; then
    Fail "killed game: no recording"
  elif ! (cd "$data" && "$replay" --keys "$killed" --quiet) 2>"$work/killed.err"; then
    Fail "killed game: its recording does not play: $(head -n 1 "$work/killed.err")"
  elif ! grep -q ' Z$' "$killed" || ! grep -q ' Down$' "$killed"; then
    Fail "killed game: the keys pressed are not in the recording"
  elif [[ "$frames" -lt "$least" ]]; then
    Fail "killed game: $frames frames recorded after the last key, fewer than $least for ${ran} s"
  else
    Pass "killed game: its recording plays the keys, then $frames frames of the ${ran} s after them (at least $least)"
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
  StartGame watch --watch "$recording"
  if AwaitWindow "--watch" watch; then
    # Past the recording's end: its last frame, the field, must still show.
    sleep "$(awk -v f="$(FramesIn "$recording")" 'BEGIN { print f / 60 + 1.5 }')"
    spread=$(ShotSpread "$window")
    running=yes
    kill -0 "$gamePid" 2>/dev/null || running=no
    Press space space Escape
    if [[ "$running" != yes ]]; then
      Fail "--watch: ended by itself when the recording did"
      ShowLog watch
    elif ! awk -v s="$spread" 'BEGIN { exit !(s > 0) }'; then
      Fail "--watch: the window is blank once the recording is over"
    elif ! WaitForExit "$QuitWaitSeconds"; then
      Fail "--watch: still running ${QuitWaitSeconds} s after Escape"
    elif [[ "$status" -ne 0 ]] || grep -q '^kelvaran' "$work/watch.log"; then
      Fail "--watch: status $status, said '$(grep -m 1 '^kelvaran' "$work/watch.log")'"
    elif [[ "$(Recordings)" != "$before" ]]; then
      Fail "--watch: watching made a recording"
    else
      Pass "--watch: the last frame stays after the recording (spread $spread); Escape ends it with 0; nothing recorded"
    fi
  fi
  StopGame
fi

if [[ "$failures" -gt 0 ]]; then
  echo "record_test: $failures check(s) failed"
  exit 1
fi
echo "record_test: all checks passed"
