#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built game in a real X window under Xvfb and drives it with
# xdotool, as a player would.
#   usage: window_test.sh BINARY DATA_DIR    (DATA_DIR holds image/ and txt/)
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

# Waits are capped only against a hang: a machine busy with builds can
# take many seconds to show a window or end a game.
readonly ShotWaitSeconds=15
readonly QuitWaitSeconds=15
readonly MissingMapWaitSeconds=15
# Hard cap on any one game run, so nothing outlives a hung check.
readonly GameLimitSeconds=120

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool import convert timeout xprop openbox

work=$(mktemp -d "${TMPDIR:-/tmp}/window_test.XXXXXX")

StartXServer

# Starts the game in a fresh copy of the data, optionally minus one file,
# with any further arguments on its command line.
StartGame() {
  local name=$1 without=${2:-}
  shift 2
  local folder="$work/$name"
  mkdir -p "$folder"
  cp -R "$data/." "$folder/"
  if [[ -n "$without" ]]; then
    rm -f "$folder/$without"
  fi
  (cd "$folder" && exec timeout -k 2 "$GameLimitSeconds" "$binary" "$@") \
    >"$work/$name.log" 2>&1 &
  gamePid=$!
}

# Starts the game from / with these arguments: it finds its data itself.
StartGameFromRoot() {
  local name=$1
  shift
  (cd / && exec timeout -k 2 "$GameLimitSeconds" "$binary" "$@") >"$work/$name.log" 2>&1 &
  gamePid=$!
}

# Focuses the window and presses Escape; checks the game then ends with 0.
QuitWithEscape() {
  local label=$1 window=$2
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
  xdotool keydown Escape sleep 0.1 keyup Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "$label: still running ${QuitWaitSeconds} s after Escape"
    ShowLog "$label"
  elif [[ "$status" -eq 0 ]]; then
    Pass "$label: Escape ends the game with status 0"
  else
    Fail "$label: Escape, and the game exited with status $status, not 0"
    ShowLog "$label"
  fi
}

ShowLog() {
  sed 's/^/    | /' "$work/$1.log" | tail -n 20
}

# Standard deviation of the window's pixels; 0 for a single colour.
ShotSpread() {
  local window=$1
  timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null ||
    { echo 0; return; }
  timeout 10 convert "$work/shot.png" -format '%[fx:standard_deviation]' \
    info: 2>/dev/null || echo 0
}

# --- A normal run: the window, its icon, its title screen, Z then Escape. ---
StartGame play ""
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -n "$window" ]]; then
  Pass "a window captioned Kelvaran appears"
  # The first two numbers of the property are the icon's width and height.
  icon=$(xprop -id "$window" -len 16 -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null)
  if [[ "$icon" == *"= 256, 256"* ]]; then
    Pass "the window shows the 256 x 256 icon"
  else
    Fail "the window has no 256 x 256 icon: $icon"
  fi
else
  Fail "no window captioned Kelvaran within ${WindowWaitSeconds} s"
  ShowLog play
fi

if [[ -z "$window" ]]; then
  Fail "title screen not checked: no window"
elif [[ -f "$data/image/title.png" ]]; then
  # The window maps before its first frame is drawn, so try a while.
  spread=0
  for _ in $(seq $((ShotWaitSeconds * 4))); do
    spread=$(ShotSpread "$window")
    awk -v s="$spread" 'BEGIN { exit !(s > 0) }' && break
    sleep 0.25
  done
  if awk -v s="$spread" 'BEGIN { exit !(s > 0) }'; then
    Pass "title screen is not blank (spread $spread)"
  else
    Fail "title screen is blank after ${ShotWaitSeconds} s"
  fi
  # Hidden and shown again, the window has lost its pixels; the title
  # draws the same frame as before, and it must still be shown anew.
  cp "$work/shot.png" "$work/title.png"
  xdotool windowunmap --sync "$window" 2>/dev/null
  xdotool windowmap --sync "$window" 2>/dev/null
  differing=""
  for _ in $(seq $((ShotWaitSeconds * 4))); do
    sleep 0.25
    timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null || continue
    differing=$(timeout 10 compare -metric AE "$work/title.png" "$work/shot.png" null: 2>&1)
    [[ "$differing" == "0" ]] && break
  done
  if [[ "$differing" == "0" ]]; then
    Pass "hidden and shown again, the window shows the title again"
  else
    Fail "hidden and shown again, the window differs from the title in ${differing:-all} pixels"
  fi
else
  echo "SKIP: no image/title.png, title screen not checked"
fi

if [[ -n "$window" ]]; then
  # Focus, then real key events through XTEST, each held briefly.
  xdotool windowfocus --sync "$window" 2>/dev/null ||
    xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
  xdotool keydown z sleep 0.1 keyup z
  sleep 0.7
  xdotool keydown Escape sleep 0.1 keyup Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "still running ${QuitWaitSeconds} s after Z then Escape"
    ShowLog play
  elif [[ "$status" -eq 0 ]]; then
    Pass "Z then Escape: the game exits with status 0"
  else
    Fail "Z then Escape: the game exited with status $status, not 0"
    ShowLog play
  fi
else
  Fail "Z then Escape not sent: no window"
fi
StopGame

# --- A data folder with the map missing must stop at once with status 1. ---
StartGame missing_map txt/map02.txt --data-dir "$work/missing_map"
if ! WaitForExit "$MissingMapWaitSeconds"; then
  Fail "without txt/map02.txt still running after ${MissingMapWaitSeconds} s"
  ShowLog missing_map
elif [[ "$status" -eq 1 ]] && grep -q "^kelvaran: cannot find the game's data" "$work/missing_map.log"; then
  Pass "without txt/map02.txt the game says so and exits with status 1"
else
  Fail "without txt/map02.txt the game exited with status $status and no word, not 1"
  ShowLog missing_map
fi
StopGame

# --- Started from /, the game finds the data beside its binary. ---
StartGameFromRoot from_root
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -n "$window" ]]; then
  Pass "started from /, a window appears"
  QuitWithEscape from_root "$window"
else
  Fail "started from /, no window within ${WindowWaitSeconds} s"
  ShowLog from_root
fi
StopGame

# --- Without a Japanese font the game warns, names the package, and plays. ---
latinFonts=/usr/share/fonts/truetype/dejavu
if [[ -d "$latinFonts" ]]; then
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    "$latinFonts" "$work/font-cache" >"$work/latin-fonts.conf"
  FONTCONFIG_FILE="$work/latin-fonts.conf" StartGameFromRoot latin_fonts
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -n "$window" ]]; then
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
    sleep 0.3
    # The first text is soldier 1's panel, shown with the cursor on it:
    # drawn with the fallback font, the game must still end well.
    for key in z Right Right Down; do
      xdotool keydown "$key" sleep 0.1 keyup "$key"
      sleep 0.2
    done
    sleep 0.5
    QuitWithEscape latin_fonts "$window"
    # Counted once the game is over, so that a warning again at shut-down
    # counts too.
    warnings=$(grep -c "^kelvaran: warning: " "$work/latin_fonts.log")
    if [[ "$warnings" -eq 1 ]] &&
      grep -q "^kelvaran: warning: .*install fonts-ipafont-mincho$" "$work/latin_fonts.log"; then
      Pass "without a Japanese font: one warning naming fonts-ipafont-mincho"
    else
      Fail "without a Japanese font: $warnings warnings, not one naming fonts-ipafont-mincho"
      ShowLog latin_fonts
    fi
  else
    Fail "without a Japanese font, no window within ${WindowWaitSeconds} s"
    ShowLog latin_fonts
  fi
  StopGame
else
  echo "SKIP: no $latinFonts, the font fallback not checked"
fi

# --- The mouse: a click on soldier 1 opens its menu, as Z does. ---
# Below the menu's first entry, entries 2 and 3 cover (160, 160) to
# (269, 217) in the game's pixels: map alone until the menu opens, no unit
# and no blinking highlight, so both runs must show it alike.
readonly MenuRegion=(160 160 110 58)
readonly RegionWaitSeconds=20

# Where the game's picture stands in the window: "width height barX barY",
# the picture's size as fit shows it (the largest 4:3 the window holds)
# and the black bars, as the window is now.
Placement() {
  local size width height shownWidth shownHeight
  size=$(xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry/ { print $2 }')
  width=${size%x*}
  height=${size#*x}
  [[ "$width" =~ ^[0-9]+$ && "$height" =~ ^[0-9]+$ ]] || { width=640 height=480; }
  if ((width * 480 <= height * 640)); then
    shownWidth=$width shownHeight=$(((width * 480 + 320) / 640))
  else
    shownHeight=$height shownWidth=$(((height * 640 + 240) / 480))
  fi
  echo "$shownWidth $shownHeight $(((width - shownWidth) / 2)) $(((height - shownHeight) / 2))"
}

# The centre of a pixel of the game's picture in window coordinates, for
# xdotool.
WindowPoint() {
  local placement=$1 x=$2 y=$3
  read -r shownWidth shownHeight barX barY <<<"$placement"
  echo "$((barX + (2 * x + 1) * shownWidth / 1280)) $((barY + (2 * y + 1) * shownHeight / 960))"
}

# Digest of the menu region's pixels, brought back to the game's own size;
# empty and false while the window cannot be read.
RegionDigest() {
  local window=$1 placement=$2 shownWidth shownHeight barX barY digest
  read -r shownWidth shownHeight barX barY <<<"$placement"
  local x=$((barX + MenuRegion[0] * shownWidth / 640)) y=$((barY + MenuRegion[1] * shownHeight / 480))
  local w=$((MenuRegion[2] * shownWidth / 640)) h=$((MenuRegion[3] * shownHeight / 480))
  timeout 10 import -window "$window" "$work/region.png" 2>/dev/null || return 1
  # md5sum gives a digest even of nothing: convert's own status decides.
  digest=$(timeout 10 convert "$work/region.png" -crop "${w}x${h}+${x}+${y}" +repage \
    -sample "${MenuRegion[2]}x${MenuRegion[3]}!" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
  exit "${PIPESTATUS[0]}") || return 1
  echo "$digest"
}

# Polls the region until its digest is (=) or is not (!=) the one given, and
# the same twice running; prints it. False if that never came.
WaitForRegion() {
  local window=$1 placement=$2 relation=$3 digest=$4 last="" now=""
  local deadline=$((SECONDS + RegionWaitSeconds))
  while ((SECONDS <= deadline)); do
    now=$(RegionDigest "$window" "$placement")
    if [[ -n "$now" && "$now" == "$last" ]] &&
      { [[ "$relation" == "=" && "$now" == "$digest" ]] ||
        [[ "$relation" == "!=" && "$now" != "$digest" ]]; }; then
      echo "$now"
      return 0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}

# Waits for the title to be drawn, then prints the region's digest on it
# once it holds still; empty and false if either never came.
WaitForTitle() {
  local window=$1 placement=$2 spread=0
  for _ in $(seq $((ShotWaitSeconds * 4))); do
    spread=$(ShotSpread "$window")
    awk -v s="$spread" 'BEGIN { exit !(s > 0) }' && break
    sleep 0.25
  done
  WaitForRegion "$window" "$placement" "!=" ""
}

# With the game on its title: a click on it, then on soldier 1 at (128, 96),
# must show the menu the keys showed; a right click must close it again.
ClickSoldierOne() {
  local window=$1 placement=$2 label=$3 title field
  title=$(WaitForTitle "$window" "$placement")
  xdotool mousemove --window "$window" $(WindowPoint "$placement" 320 240) click 1
  field=""
  [[ -n "$title" ]] && field=$(WaitForRegion "$window" "$placement" "!=" "$title")
  xdotool mousemove --window "$window" $(WindowPoint "$placement" 140 100) click 1
  if [[ -n "$field" ]] &&
    WaitForRegion "$window" "$placement" "=" "$menuByKeys" >/dev/null; then
    Pass "$label: xdotool click on soldier 1 opens its menu, as Z does"
  else
    Fail "$label: xdotool click on soldier 1 did not show the menu the keys show"
    ShowLog "$label"
  fi
  xdotool click 3
  if [[ -n "$field" ]] && WaitForRegion "$window" "$placement" "=" "$field" >/dev/null; then
    Pass "$label: a right click closes the menu, as X does"
  else
    Fail "$label: a right click did not close the menu"
  fi
}

# The reference: soldier 1's menu opened by the keys, in a window of the
# size the clicks will have, into $menuByKeys; LABEL, then the game's
# arguments. Fit blends the picture's edges at a scale that is not whole,
# so what the window shows is compared only at one size.
KeysReference() {
  local label=$1
  shift
  menuByKeys=""
  StartGameFromRoot "$label" "$@"
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$label: no window within ${WindowWaitSeconds} s"
    StopGame
    return
  fi
  placement=$(Placement "$window")
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  title=$(WaitForTitle "$window" "$placement")
  xdotool keydown z sleep 0.1 keyup z
  field=""
  [[ -n "$title" ]] && field=$(WaitForRegion "$window" "$placement" "!=" "$title")
  for key in Right Right Down z; do
    xdotool keydown "$key" sleep 0.1 keyup "$key"
    sleep 0.2
  done
  if [[ -n "$field" ]]; then
    menuByKeys=$(WaitForRegion "$window" "$placement" "!=" "$field")
  fi
  if [[ -n "$menuByKeys" ]]; then
    Pass "$label: the keys open soldier 1's menu (the mouse's reference)"
  else
    Fail "$label: the keys did not open soldier 1's menu within ${RegionWaitSeconds} s"
  fi
  QuitWithEscape "$label" "$window"
  StopGame
}

KeysReference keys_menu
StartGame mouse_menu ""
window=$(FindGameWindow "$WindowWaitSeconds")
if [[ -n "$window" && -n "$menuByKeys" ]]; then
  ClickSoldierOne "$window" "$(Placement "$window")" mouse_menu
  QuitWithEscape mouse_menu "$window"
elif [[ -z "$window" ]]; then
  Fail "xdotool clicks not sent: no window"
  ShowLog mouse_menu
else
  Fail "xdotool clicks not judged: no reference from the keys"
fi
StopGame

# --- Full screen, as the player asked, under a window manager. ---
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openboxPid=$!
sleep 0.5
KeysReference keys_menu_fullscreen --fullscreen
StartGameFromRoot fullscreen --fullscreen
window=$(FindGameWindow "$WindowWaitSeconds")
screen=$(xdotool getdisplaygeometry 2>/dev/null)
if [[ -z "$window" ]]; then
  Fail "--fullscreen: no window within ${WindowWaitSeconds} s"
  ShowLog fullscreen
else
  geometry=""
  for _ in $(seq 20); do
    geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ { print $2 }')
    [[ "$geometry" == "${screen/ /x}" ]] && break
    sleep 0.25
  done
  if [[ "$geometry" == "${screen/ /x}" ]]; then
    Pass "--fullscreen: the window covers the whole ${geometry} screen"
  else
    Fail "--fullscreen: the window is ${geometry}, the screen ${screen/ /x}"
  fi
  # Twice the size with bars above and below: the clicks go through both;
  # the first window, at a scale that is not whole, took them sharp.
  if [[ -n "$menuByKeys" ]]; then
    ClickSoldierOne "$window" "$(Placement "$window")" fullscreen
  fi
  QuitWithEscape fullscreen "$window"
fi
StopGame
kill "$openboxPid" 2>/dev/null
wait "$openboxPid" 2>/dev/null

if [[ "$failures" -gt 0 ]]; then
  echo "window_test: $failures check(s) failed"
  exit 1
fi
echo "window_test: all checks passed"
