#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's window as a player meets it, under Xvfb (1920 x 1080) with a
# light window manager (openbox): its first size, F11 and Alt+Enter, the
# window coming back as it was left, the settings file when it cannot be
# read or written, focus lost while an arrow is held, and a minimised
# window that keeps its pace unseen.
#   usage: window_mode_test.sh BINARY DATA_DIR    (DATA_DIR holds image/ and txt/)
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

# Waits are capped only against a hang: a machine busy with builds can
# take many seconds to show a window, end a game or play its frames.
readonly QuitWaitSeconds=15
readonly FramesWaitSeconds=30
readonly MoveWaitSeconds=15
readonly SettleSeconds=0.8
# Hard cap on any one game run, so nothing outlives a hung check.
readonly GameLimitSeconds=120
readonly Screen=1920x1080
# Fit, full screen: the picture 2.25 times its size, 1440 x 1080, with
# bars of 240 pixels at the sides; a square of the field is 72 pixels.
readonly Square=72
# The first window: fit makes it the largest 4:3 window that fits with
# its frame, which openbox decides; set at the first start.
FirstSize=""

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool import convert compare timeout openbox xmessage xwininfo setpriv

work=$(mktemp -d "${TMPDIR:-/tmp}/window_mode_test.XXXXXX")
otherPid=""
openboxPid=""
StopHelpers() {
  for pid in "$otherPid" "$openboxPid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  CleanUp
}
trap StopHelpers EXIT

StartXServer "${Screen}x24"
settings="$XDG_CONFIG_HOME/kelvaran/settings.ini"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openboxPid=$!
sleep 0.5

# Permissions bind root only without these capabilities.
unprivileged=()
if [[ "$(id -u)" -eq 0 ]]; then
  unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner)
fi

# Starts the game from its data folder with these arguments (a leading
# "unprivileged" runs it without root's way past permissions); waits for
# its window into $window.
StartGame() {
  local name=$1
  shift
  local wrapper=()
  if [[ "${1:-}" == unprivileged ]]; then
    wrapper=("${unprivileged[@]}")
    shift
  fi
  (cd "$data" && exec "${wrapper[@]}" timeout -k 2 "$GameLimitSeconds" "$binary" "$@") \
    >"$work/$name.log" 2>&1 &
  gamePid=$!
  log=$name
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$name: no window within ${WindowWaitSeconds} s"
    ShowLog
    return 1
  fi
  sleep "$SettleSeconds"
  Focus "$window"
}

ShowLog() {
  sed 's/^/    | /' "$work/$log.log" | tail -n 20
}

Focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  sleep 0.3
}

Size() {
  xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ { print $2 }'
}

# Waits for the window to take a size; true once it has.
WaitForSize() {
  local wanted=$1
  for _ in $(seq 20); do
    [[ "$(Size)" == "$wanted" ]] && return 0
    sleep 0.1
  done
  return 1
}

ExpectSize() {
  local label=$1 wanted=$2
  if WaitForSize "$wanted"; then
    Pass "$label: the window is $wanted"
  else
    Fail "$label: the window is $(Size), not $wanted"
  fi
}

Press() {
  xdotool key --clearmodifiers "$1"
  sleep "$SettleSeconds"
}

Quit() {
  local label=$1
  Focus "$window"
  xdotool keydown Escape sleep 0.1 keyup Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "$label: still running ${QuitWaitSeconds} s after Escape"
    ShowLog
  elif [[ "$status" -ne 0 ]]; then
    Fail "$label: Escape, and the game exited with status $status, not 0"
    ShowLog
  fi
  StopGame
}

# Lines the game itself wrote to a run's log.
OurLines() {
  grep -c '^kelvaran:' "$work/$1.log"
}

Setting() {
  grep -E "^$1=" "$settings" 2>/dev/null | tail -n 1 | cut -d= -f2-
}

ExpectSetting() {
  local label=$1 key=$2 wanted=$3
  if [[ "$(Setting "$key")" == "$wanted" ]]; then
    Pass "$label: settings.ini says $key=$wanted"
  else
    Fail "$label: settings.ini says $key=$(Setting "$key"), not $wanted"
    sed 's/^/    | /' "$settings" 2>/dev/null
  fi
}

# Largest channel value in a part of an image: 0 when it is all black.
Brightest() {
  convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info: 2>/dev/null
}

# Whether screenshot $1 of a WIDTH x HEIGHT window ($2, $3) shows a
# PICTURE_WIDTH x PICTURE_HEIGHT picture ($4, $5) in the middle, between
# black bars where it leaves room for them: the bars to its left and
# above it black, its own left column and bottom row not.
PictureBetweenBars() {
  local shot=$1 width=$2 height=$3 pictureWidth=$4 pictureHeight=$5
  local left=$(((width - pictureWidth) / 2)) top=$(((height - pictureHeight) / 2))
  [[ ("$left" -eq 0 || "$(Brightest "$shot" "${left}x${height}+0+0")" == 0) &&
    ("$top" -eq 0 || "$(Brightest "$shot" "${width}x${top}+0+0")" == 0) &&
    "$(Brightest "$shot" "1x${pictureHeight}+$left+$top")" != 0 &&
    "$(Brightest "$shot" "${pictureWidth}x1+$left+$((top + pictureHeight - 1))")" != 0 ]]
}

# The third row of the field, where the cursor walks right and nothing
# else moves, full screen.
readonly Row=1440x${Square}+240+$((2 * Square))

# How wide the part of the row is where two pictures differ; false when
# they cannot be compared.
Moved() {
  local box
  box=$(convert "$1" "$2" -crop "$Row" +repage -compose difference -composite \
    -threshold 0 -format '%@' info: 2>/dev/null) || return 1
  [[ "${box%%x*}" =~ ^[0-9]+$ ]] || return 1
  echo "${box%%x*}"
}

# Waits until the row of the window differs from picture $1 over more than
# $2 pixels; false if it never did within MoveWaitSeconds.
WaitForMove() {
  local deadline=$((SECONDS + MoveWaitSeconds)) moved
  while ((SECONDS <= deadline)); do
    if import -window "$window" "$work/now.png" 2>/dev/null; then
      moved=$(Moved "$1" "$work/now.png") && [[ "$moved" -gt "$2" ]] && return 0
    fi
    sleep 0.05
  done
  return 1
}

# --- First start: the largest 4:3 window that fits, and a settings file. ---
if StartGame first; then
  FirstSize=$(Size)
  read -r firstWidth firstHeight < <(tr x ' ' <<<"$FirstSize")
  frameHeight=$(xwininfo -id "$window" -frame 2>/dev/null |
    awk '/Height:/ { print $2 }')
  if [[ "$((firstWidth * 3))" -eq "$((firstHeight * 4))" && "$((firstHeight * 2))" -ge 1080 &&
    "${frameHeight:-1081}" -le 1080 ]]; then
    Pass "first start on a ${Screen} screen: a 4:3 window of $FirstSize that fits with its frame"
  else
    Fail "first start on a ${Screen} screen: the window is $FirstSize (${frameHeight:-?} high with its frame)"
  fi

  # F11: the whole screen, the game as large as it fits, between black bars.
  Press F11
  ExpectSize "F11" "$Screen"
  import -window root "$work/full.png"
  if PictureBetweenBars "$work/full.png" 1920 1080 1440 1080; then
    Pass "F11: the game fills 1440 x 1080, black bars at its sides"
  else
    Fail "F11: the game does not fill 1440 x 1080 between black bars"
  fi
  ExpectSetting "F11" fullscreen yes

  Press F11
  ExpectSize "F11 again: the window comes back at its old size" "$FirstSize"
  ExpectSetting "F11 again" fullscreen no

  Press alt+Return
  ExpectSize "Alt+Enter" "$Screen"
  Quit "Alt+Enter"
  ExpectSetting "quit in full screen" fullscreen yes
  ExpectSetting "quit in full screen" window_size "$FirstSize"
  ExpectSetting "quit in full screen" display 0
fi

# --- A restart comes back in full screen; Alt+keypad Enter leaves it. ---
if StartGame restart; then
  ExpectSize "a restart after quitting in full screen" "$Screen"
  Press alt+KP_Enter
  ExpectSize "Alt+keypad Enter" "$FirstSize"
  # Resized by the player: that size is the one to come back to.
  xdotool windowsize "$window" 800 600
  WaitForSize 800x600
  # Shrunk below the picture, the game shrinks it; grown again, it fills
  # the window once more.
  xdotool windowsize "$window" 400 300
  if WaitForSize 400x300 && sleep "$SettleSeconds" && import -window "$window" "$work/shrunk.png" &&
    [[ "$(Brightest "$work/shrunk.png" 400x300+0+0)" != 0 ]]; then
    Pass "shrunk to 400 x 300: the picture shows, shrunk"
  else
    Fail "shrunk to 400 x 300: the window is $(Size) and shows nothing"
  fi
  xdotool windowsize "$window" 800 600
  if WaitForSize 800x600 && sleep "$SettleSeconds" && import -window "$window" "$work/grown.png" &&
    PictureBetweenBars "$work/grown.png" 800 600 800 600; then
    Pass "grown back to 800 x 600: the picture fills it"
  else
    Fail "grown back to 800 x 600: the window is $(Size), and the picture does not fill it"
  fi
  Quit "resized"
  ExpectSetting "resized to 800 x 600" window_size 800x600
  ExpectSetting "resized to 800 x 600" fullscreen no
fi

if StartGame resized; then
  ExpectSize "a restart after resizing" 800x600
  Press F11
  Quit "full screen again"
fi

# --- The command line chooses for its run and is not remembered. ---
if StartGame windowed --windowed; then
  ExpectSize "--windowed over a saved full screen" 800x600
  Quit "--windowed"
  ExpectSetting "--windowed" fullscreen yes
fi

# --- Focus on another window, as Alt+Tab gives it, leaves a full-screen
# game on the screen; an arrow held meanwhile is let go. ---
xmessage -name other -geometry 300x100+10+10 "another window" >"$work/xmessage.log" 2>&1 &
otherPid=$!
other=$(timeout 10 xdotool search --sync --classname '^other$' 2>/dev/null | head -n 1)
if [[ -z "$other" ]]; then
  Fail "focus on another window: xmessage's window never showed, nothing to give focus to"
  sed 's/^/    | /' "$work/xmessage.log"
elif StartGame focus; then
  ExpectSize "started as the settings say" "$Screen"
  Focus "$other"
  if xwininfo -id "$window" 2>/dev/null | grep -q "Map State: IsViewable"; then
    Pass "focus on another window: the full-screen game stays on the screen"
  else
    Fail "focus on another window: the full-screen game was minimised"
  fi
  Focus "$window"
  Press z
  recording=$(GameRecording)
  # The field, wholly drawn.
  WaitForFrames "$recording" 60 "$FramesWaitSeconds"
  shots=()
  import -window "$window" "$work/before.png" || shots+=("before the arrow;")
  xdotool keydown Right
  # Two squares (one moves the part that differs two squares wide, two
  # three): the held arrow's repeat has begun.
  walked=no
  WaitForMove "$work/before.png" $((Square * 5 / 2)) && walked=yes
  Focus "$other"
  # Frames enough for the game to have seen the focus go; then, with the
  # arrow let go, focus back, frames enough for a held arrow to walk on
  # (past its first 30 frames it steps every 5).
  played=no
  WaitForFrames "$recording" 10 "$FramesWaitSeconds" && played=yes
  lostAt=${playedFrom:-0}
  import -window "$window" "$work/left.png" || shots+=("focus lost;")
  xdotool keyup Right
  Focus "$window"
  WaitForFrames "$recording" 40 "$FramesWaitSeconds" || played=no
  import -window "$window" "$work/after.png" || shots+=("focus back;")
  if [[ "$walked" == yes ]]; then
    Pass "the held arrow walked the cursor while the window had focus"
  else
    Fail "the held arrow did not walk the cursor two squares within ${MoveWaitSeconds} s"
  fi
  # Every frame the game played once it had seen the focus go, as its
  # recording has them: the arrow is let go, and stays so after focus
  # comes back (the cursor may have walked to the edge of the field,
  # where a picture could not tell).
  heldOn=$(tail -c +"$((lostAt + 1))" "$recording" 2>/dev/null |
    awk '!/^#/ && / Right( |$)/ { n += $1 } END { print n + 0 }')
  if [[ "$played" != yes ]]; then
    Fail "focus lost while the arrow was held: the game's recording did not go on${recording:+ ($recording)}"
  elif [[ "$heldOn" -ne 0 ]]; then
    Fail "focus lost while the arrow was held: the game held it $heldOn frames after seeing the focus go"
  elif [[ ${#shots[@]} -gt 0 ]]; then
    Fail "focus lost while the arrow was held: import could not take the window's picture: ${shots[*]}"
  elif ! stayed=$(Moved "$work/left.png" "$work/after.png"); then
    Fail "focus lost while the arrow was held: the pictures of the row could not be compared"
  elif [[ "$stayed" -le $((Square + 2)) ]]; then
    Pass "focus lost while the arrow was held: it was let go, and the cursor stays after focus returns"
  else
    Fail "focus lost while the arrow was held: the cursor went on walking"
  fi
  Quit "focus"
fi
kill "$otherPid" 2>/dev/null
wait "$otherPid" 2>/dev/null
otherPid=""

export KELVARAN_FRAME_LOG="$work/frames.log"
if StartGame minimised; then
  Press z
  recording=$(GameRecording)
  xdotool windowminimize --sync "$window" 2>/dev/null
  minimised=$(date +%s%N)
  # Three seconds of the game's frames, however long the machine takes.
  played=no
  WaitForFrames "$recording" 180 "$FramesWaitSeconds" && played=yes
  restored=$(date +%s%N)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap "$window"
  WaitForFrames "$recording" 30 "$FramesWaitSeconds"
  Quit "minimised"
  # The frames the frame log lists while minimised, less the first 30 (the
  # game sees the change within a frame or two): how many, how many were
  # presented, over what span, and the median time between two.
  awk -v from="$minimised" -v to="$restored" '!/^#/ && $1 > from && $1 < to && ++seen > 30' \
    "$work/frames.log" >"$work/minimised.log"
  read -r frames presented span < <(awk 'NR == 1 { first = $1 } { presented += $2; last = $1 }
    END { printf "%d %d %.2f\n", NR, presented, (last - first) / 1e9 }' "$work/minimised.log")
  median=$(awk 'NR > 1 { print ($1 - last) / 1e6 } { last = $1 }' "$work/minimised.log" |
    sort -n | awk '{ gap[NR] = $1 } END { printf "%.1f\n", NR ? gap[int((NR + 1) / 2)] : 0 }')
  read -r after < <(awk -v from="$restored" '!/^#/ && $1 > from { presented += $2 }
     END { print presented + 0 }' "$work/frames.log")
  # Sixty frames a second, within 8 %: a late game catches up to 5 frames
  # at once, never more, so no load makes it run fast; and what load makes
  # it run late, it makes up with the next frames, so the median time
  # between frames stays a sixtieth of a second.
  most=$(awk -v s="$span" 'BEGIN { printf "%d", s * 60 * 1.08 + 6 }')
  if [[ "$played" != yes ]]; then
    Fail "minimised: the game's recording did not go on${recording:+ ($recording)}"
  elif [[ "$frames" -lt 140 ]]; then
    Fail "minimised: the frame log lists $frames frames, fewer than the game played"
  elif [[ "$presented" -ne 0 ]]; then
    Fail "minimised: $presented of $frames frames presented (0 wanted)"
  elif [[ "$frames" -gt "$most" ]] || ! awk -v m="$median" 'BEGIN { exit !(m <= 18.0) }'; then
    Fail "minimised: $frames frames in $span s, ${median} ms apart (median); 60 a second wanted"
  else
    Pass "minimised: $frames frames in $span s, ${median} ms apart (median), none presented"
  fi
  if [[ "$after" -gt 0 ]]; then
    Pass "restored: the battlefield is presented again"
  else
    Fail "restored: nothing presented after the window came back"
  fi
fi
unset KELVARAN_FRAME_LOG

# --- A settings file that cannot be read is left as it was. ---
printf 'fullscreen=yes\n' >"$settings"
chmod 000 "$settings"
if StartGame unreadable unprivileged; then
  ExpectSize "an unreadable settings file: the usual window" "$FirstSize"
  Press F11
  Quit "unreadable"
  chmod 600 "$settings"
  if [[ "$(cat "$settings")" == "fullscreen=yes" ]] &&
    grep -qx "kelvaran: warning: $settings: Permission denied; settings are neither read nor saved" \
      "$work/unreadable.log" && [[ "$(OurLines unreadable)" -eq 1 ]]; then
    Pass "an unreadable settings file: one warning, and the file is untouched"
  else
    Fail "an unreadable settings file: not one warning and the file untouched"
    ShowLog
  fi
fi

# --- A config folder that cannot be written: one warning, play goes on. ---
rm -f "$settings"
chmod 555 "$(dirname "$settings")"
if StartGame unwritable unprivileged; then
  Press F11
  ExpectSize "an unwritable config folder: F11 still" "$Screen"
  Press F11
  Quit "unwritable"
  if grep -qx "kelvaran: warning: cannot write in $(dirname "$settings"): Permission denied; settings are not saved" \
    "$work/unwritable.log" && [[ "$(OurLines unwritable)" -eq 1 && ! -e "$settings" ]]; then
    Pass "an unwritable config folder: one warning, and the game plays on"
  else
    Fail "an unwritable config folder: not one warning"
    ShowLog
  fi
fi
chmod 755 "$(dirname "$settings")"

if [[ "$failures" -gt 0 ]]; then
  echo "window_mode_test: $failures check(s) failed"
  exit 1
fi
echo "window_mode_test: all checks passed"
