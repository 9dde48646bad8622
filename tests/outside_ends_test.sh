#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game when its session goes wrong around it, under Xvfb with no
# window manager: a map refused before any window opens; full screen asked
# for where nothing can make it so; the terminal hanging up; another
# program destroying its window; the X server killed under it; and, under
# a window manager, full screen, the X server going away while the game
# ends, and a second SIGTERM while that end waits on it. Each time the
# game says what happened in its own words, if anything, keeps its
# recording and settings, and is gone within seconds.
#   usage: outside_ends_test.sh BINARY DATA_DIR    (DATA_DIR holds image/ and txt/)
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

readonly ExitWaitSeconds=10
# Hard cap on any one game run, so nothing outlives a hung check.
readonly GameLimitSeconds=60

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool xev xmessage import compare timeout openbox

work=$(mktemp -d "${TMPDIR:-/tmp}/outside_ends_test.XXXXXX")
xevPid=""
openboxPid=""
StopHelpers() {
  [[ -n "$xvfbPid" ]] && kill -CONT "$xvfbPid" 2>/dev/null
  for pid in "$xevPid" "$openboxPid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  CleanUp
}
trap StopHelpers EXIT

StartXServer 1280x1024x24
settings="$XDG_CONFIG_HOME/kelvaran/settings.ini"
# The first window with nothing to tell its frame: the largest 4:3 window
# that fits 1280 x 1024 with room for a likely one.
readonly FirstWindow=1264x948

# Starts the game NAME from DATA with these arguments, its frames logged;
# sets gamePid.
StartGameIn() {
  local name=$1 from=$2
  shift 2
  (cd "$from" && KELVARAN_FRAME_LOG="$work/$name.frames" \
    exec timeout -k 2 "$GameLimitSeconds" "$binary" "$@") >"$work/$name.log" 2>&1 &
  gamePid=$!
}

ShowLog() {
  sed 's/^/    | /' "$work/$1.log" | tail -n 20
}

# A key pressed and let go in the window, which has the focus: with no
# window manager nothing else gives it.
Press() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool keydown "$1" sleep 0.1 keyup "$1"
}

# The frames the newest recording holds, whole lines only.
RecordedFrames() {
  local recording
  recording=$(ls -1t "$XDG_DATA_HOME"/kelvaran/recordings/*.kvr 2>/dev/null | head -n 1)
  [[ -n "$recording" ]] || return 1
  awk '!/^#/ && NF { n += $1 } END { print n + 0 }' "$recording"
}

# Frames the game showed, by its own frame log. Its first frame is the one
# start-up flips before the first frame read from the player, which is not
# recorded.
LoggedFrames() {
  grep -vc '^#' "$work/$1.frames" 2>/dev/null
}

# Every frame the game played is in its recording: none of the last
# second's lost.
ExpectEveryFrameRecorded() {
  local label=$1 name=$2 recorded logged
  recorded=$(RecordedFrames) || recorded=0
  logged=$(LoggedFrames "$name") || logged=0
  if [[ "$logged" -gt 1 && "$recorded" -eq $((logged - 1)) ]]; then
    Pass "$label: the recording holds all $recorded frames played"
  else
    Fail "$label: the recording holds $recorded frames, the frame log $logged (one more expected)"
  fi
}

# --- A map that will not do is refused before any window opens. ---
# xev on the root window sees every window made on the screen, however
# briefly it shows; a window of xmessage's shows that it is watching.
mkdir -p "$work/bad_map/txt"
ln -s "$data/image" "$work/bad_map/image"
printf '25,24\n1,1,0\n' >"$work/bad_map/txt/map02.txt"
xev -root -event substructure >"$work/xev.log" 2>&1 &
xevPid=$!
sleep 0.3
xmessage -timeout 1 watching >/dev/null 2>&1 &
for _ in $(seq 50); do
  grep -q CreateNotify "$work/xev.log" && break
  sleep 0.1
done
made=$(grep -c CreateNotify "$work/xev.log")
StartGameIn bad_map "$work/bad_map"
if ! WaitForExit "$ExitWaitSeconds"; then
  Fail "a refused map: still running after ${ExitWaitSeconds} s"
elif [[ "$status" -eq 1 ]] &&
  grep -qx "kelvaran: txt/map02.txt:2: movement cost 0 in column 3 is below 1" "$work/bad_map.log"; then
  Pass "a refused map: the game says why and exits with status 1"
else
  Fail "a refused map: status $status, not 1 with the map's fault"
  ShowLog bad_map
fi
sleep 0.5
kill "$xevPid" 2>/dev/null
wait "$xevPid" 2>/dev/null
xevPid=""
if [[ "$made" -eq 0 ]]; then
  Fail "a refused map: xev did not see xmessage's window, so it saw nothing"
elif [[ "$(grep -c CreateNotify "$work/xev.log")" -ne "$made" ]]; then
  Fail "a refused map: a window was made on the screen"
else
  Pass "a refused map: no window is made, not even for a moment"
fi

# --- Full screen where no window manager can make it so. ---
# The window stays as it was rather than showing the top left of a picture
# drawn for the whole screen; the switch is undone, said, and not saved.
# Integer scaling shows the title as it is, to be compared pixel for pixel.
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$(dirname "$settings")"
printf 'scaling=integer\n' >"$settings"
StartGameIn fullscreen "$data" -f
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -z "$window" ]]; then
  Fail "-f without a window manager: no window within ${WindowWaitSeconds} s"
  ShowLog fullscreen
else
  sleep 1
  Press F11
  sleep 1
  # The title as the window shows it, against the title picture itself.
  import -window "$window" "$work/fullscreen.png"
  differing=$(compare -metric AE -fuzz 2% "$work/fullscreen.png" "$data/image/title.png" null: 2>&1)
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  Press Escape
  if ! WaitForExit "$ExitWaitSeconds"; then
    Fail "-f without a window manager: still running after Escape"
  fi
  open="cannot open on the whole screen: the window stayed 640x480 instead of filling the 1280x1024 screen (is no window manager running?); the game plays in a window"
  switch="cannot switch to full screen: the window stayed 640x480 instead of filling the 1280x1024 screen (is no window manager running?)"
  if [[ "$geometry" == 640x480 && "$differing" =~ ^[0-9]+$ && "$differing" -lt 3072 ]]; then
    Pass "-f and F11 without a window manager: the whole 640x480 picture shows in the window"
  else
    Fail "-f and F11 without a window manager: the window is $geometry, $differing pixels unlike the title"
  fi
  if grep -qxF "kelvaran: warning: $open" "$work/fullscreen.log" &&
    grep -qxF "kelvaran: warning: $switch" "$work/fullscreen.log" &&
    [[ "$(grep -c '^kelvaran:' "$work/fullscreen.log")" -eq 2 ]]; then
    Pass "-f and F11 without a window manager: one warning each"
  else
    Fail "-f and F11 without a window manager: not one warning each"
    ShowLog fullscreen
  fi
  if grep -qx "fullscreen=no" "$settings" 2>/dev/null && grep -qx "window_size=640x480" "$settings"; then
    Pass "-f and F11 without a window manager: neither full screen nor its size is saved"
  else
    Fail "-f and F11 without a window manager: the settings saved are: $(grep -v '^#' "$settings" | tr '\n' ' ')"
  fi
fi

# --- A hang-up ends the game as SIGTERM does: in order, everything kept. ---
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
StartGameIn hangup "$data"
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -z "$window" ]]; then
  Fail "a hang-up: no window within ${WindowWaitSeconds} s"
  ShowLog hangup
else
  sleep 1.5
  # The game itself, not the timeout that started it.
  kill -HUP "$(pgrep -P "$gamePid" -x kelvaran || echo "$gamePid")"
  if ! WaitForExit "$ExitWaitSeconds"; then
    Fail "a hang-up: still running after ${ExitWaitSeconds} s"
  elif [[ "$status" -eq 0 && ! -s "$work/hangup.log" ]]; then
    Pass "a hang-up: the game ends with status 0, without a word"
  else
    Fail "a hang-up: status $status, not 0 without a word"
    ShowLog hangup
  fi
  ExpectEveryFrameRecorded "a hang-up" hangup
  if grep -qx "window_size=$FirstWindow" "$settings" 2>/dev/null; then
    Pass "a hang-up: the settings are saved"
  else
    Fail "a hang-up: the settings are not saved"
  fi
fi

# --- Another program destroys the window: a window closed, all kept. ---
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
StartGameIn destroyed "$data"
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -z "$window" ]]; then
  Fail "a window destroyed: no window within ${WindowWaitSeconds} s"
  ShowLog destroyed
else
  sleep 1.5
  xdotool windowclose "$window"
  if ! WaitForExit "$ExitWaitSeconds"; then
    Fail "a window destroyed: still running after ${ExitWaitSeconds} s"
  elif [[ "$status" -eq 0 && ! -s "$work/destroyed.log" ]]; then
    Pass "a window destroyed by another program: the game ends with status 0, without a word"
  else
    Fail "a window destroyed by another program: status $status, not 0 without a word"
    ShowLog destroyed
  fi
  ExpectEveryFrameRecorded "a window destroyed" destroyed
  # Unmapped as it went, the window has no size to come back to.
  if grep -qx "display=0" "$settings" 2>/dev/null; then
    Pass "a window destroyed: the settings are saved"
  else
    Fail "a window destroyed: the settings are not saved"
  fi
fi

# --- The X server killed under the game: it takes the screen. ---
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
StartGameIn lost "$data"
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -z "$window" ]]; then
  Fail "a lost display: no window within ${WindowWaitSeconds} s"
  ShowLog lost
else
  sleep 1.5
  kill -KILL "$xvfbPid"
  wait "$xvfbPid" 2>/dev/null
  xvfbPid=""
  if ! WaitForExit "$ExitWaitSeconds"; then
    Fail "a lost display: still running after ${ExitWaitSeconds} s"
  elif [[ "$status" -eq 1 ]] &&
    [[ "$(cat "$work/lost.log")" == "kelvaran: the display '$DISPLAY' was lost (its X server went away); the game ends" ]]; then
    Pass "a lost display: one line says so, and the game exits with status 1"
  else
    Fail "a lost display: status $status, not 1 with one line of the game's"
    ShowLog lost
  fi
  ExpectEveryFrameRecorded "a lost display" lost
  if grep -qx "window_size=$FirstWindow" "$settings" 2>/dev/null; then
    Pass "a lost display: the settings are saved"
  else
    Fail "a lost display: the settings are not saved"
  fi
fi

# --- Full screen on a 1280 x 800 screen (a Steam Deck's) under a window
# manager, each check with an X server of its own, as each takes it away. ---
readonly GoneSeconds=5

# The game itself, not the timeout that started it.
GameItself() { pgrep -P "$gamePid" -x kelvaran || echo "$gamePid"; }

# A fresh X server with openbox, and the game full screen on it; false,
# with a FAIL line, when no window came.
StartFullscreen() {
  local name=$1
  [[ -n "$openboxPid" ]] && kill "$openboxPid" 2>/dev/null && wait "$openboxPid" 2>/dev/null
  StopXServer
  StartXServer 1280x800x24
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openboxPid=$!
  sleep 0.5
  rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  StartGameIn "$name" "$data" -f
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$name: no window within ${WindowWaitSeconds} s"
    ShowLog "$name"
    return 1
  fi
  sleep 1.5
}

# The X server stopped, so that the game's end waits on it, SIGTERM, and
# then the server killed: the game must not wait on a display that is
# gone.
if StartFullscreen goneAtTheEnd; then
  kill -STOP "$xvfbPid"
  kill -TERM "$(GameItself)"
  sleep 0.5
  kill -KILL "$xvfbPid"
  kill -CONT "$xvfbPid" 2>/dev/null
  wait "$xvfbPid" 2>/dev/null
  xvfbPid=""
  lost="kelvaran: the display '$DISPLAY' was lost (its X server went away); the game ends"
  if ! WaitForExit "$GoneSeconds"; then
    Fail "the X server gone as a full-screen game ends: still running after ${GoneSeconds} s"
    top -b -n 1 -p "$(GameItself)" | tail -n 2 | sed 's/^/    | /'
  elif [[ ("$status" -eq 0 && ! -s "$work/goneAtTheEnd.log") ||
    ("$status" -eq 1 && "$(cat "$work/goneAtTheEnd.log")" == "$lost") ]]; then
    Pass "the X server gone as a full-screen game ends: the game is gone within ${GoneSeconds} s (status $status)"
  else
    Fail "the X server gone as a full-screen game ends: status $status"
    ShowLog goneAtTheEnd
  fi
  ExpectEveryFrameRecorded "the X server gone as the game ends" goneAtTheEnd
  if grep -qx "display=0" "$settings" 2>/dev/null; then
    Pass "the X server gone as the game ends: the settings are saved"
  else
    Fail "the X server gone as the game ends: the settings are not saved"
  fi
fi

# The X server stopped (hung, not gone), SIGTERM, then SIGTERM again: the
# second one ends the game whatever the first one's end waits on.
if StartFullscreen secondTerm; then
  kill -STOP "$xvfbPid"
  kill -TERM "$(GameItself)"
  sleep 0.5
  kill -TERM "$(GameItself)"
  if ! WaitForExit "$GoneSeconds"; then
    Fail "a second SIGTERM: still running after ${GoneSeconds} s"
  elif [[ "$status" -eq 143 ]]; then
    Pass "a second SIGTERM, the first one's end waiting on a hung X server: the game is gone"
  else
    Fail "a second SIGTERM: status $status, not 143"
    ShowLog secondTerm
  fi
  kill -CONT "$xvfbPid"
fi

if [[ "$failures" -gt 0 ]]; then
  echo "outside_ends_test: $failures check(s) failed"
  exit 1
fi
echo "outside_ends_test: all checks passed"
