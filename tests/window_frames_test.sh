#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the window shows, frame by frame, is the same whether the kit skips
# frames that draw what the last one drew or draws and presents them all,
# and it is the back buffer as the scaling shows it, at every scale: by
# whole pixels, or sharply to fill the window (fit) on the screens of
# common laptops.
#   usage: window_frames_test.sh BINARY DATA_DIR KEYS
# BINARY is kelvaran_window_frames; DATA_DIR holds image/ and txt/. Runs
# under a private Xvfb sized for each scale, with each renderer, and at 30
# bits a pixel; prints PASS/FAIL lines.
set -u

readonly RunLimitSeconds=300

source "$(dirname "$0")/x_session.sh"

ReadGameArguments KEYS -- "$@"
RequireTools Xvfb timeout

work=$(mktemp -d "${TMPDIR:-/tmp}/window_frames.XXXXXX")

# Renderer, scaling, screen (WIDTHxHEIGHTxDEPTH), and the window: "first"
# for the one the game first opens there without a window manager (with
# integer, the largest whole multiple of 640 x 480 that fits with room for
# a frame), or a size, chosen for it as the settings would (the whole
# screen, as full screen has it), then the size it should open at.
readonly Setups=(
  "software integer 800x600x24 first 640x480"
  "software integer 1400x1100x24 first 1280x960"
  "software integer 2048x1600x24 first 1920x1440"
  "software integer 1400x1100x30 first 1280x960"
  "gpu integer 1400x1100x24 first 1280x960"
  "software fit 1366x768x24 1366x768 1366x768"
  "software fit 1600x900x24 1600x900 1600x900"
  "gpu fit 1600x900x24 1600x900 1600x900"
)

# Runs the program with the display list on or off, as the setup says;
# the frame lines go to $work/NAME-LIST.txt.
Run() {
  local name=$1 list=$2
  local options=(--keys "$keys" --renderer "$renderer" --scaling "$scaling")
  [[ "$chosen" != first ]] && options+=(--window "$chosen")
  (cd "$data" && KELVARAN_DISPLAY_LIST=$list exec timeout -k 5 "$RunLimitSeconds" \
    "$binary" "${options[@]}") >"$work/$name-$list.txt" 2>"$work/$name-$list.log"
}

for setup in "${Setups[@]}"; do
  read -r renderer scaling screen chosen window <<<"$setup"
  name="$renderer-$scaling-$screen"
  StopXServer
  StartXServer "$screen"
  if ! Run "$name" on || ! Run "$name" off; then
    Fail "$renderer on $screen: a run failed"
    tail -n 5 "$work/$name-on.log" "$work/$name-off.log" | sed 's/^/    | /'
    continue
  fi
  on="$work/$name-on.txt"
  off="$work/$name-off.txt"
  # SDL_RENDER_DRIVER, when set, overrides the option: say what drew.
  drawer=$(grep -o -m 1 'kelvaran: renderer [^ ]*' "$work/$name-on.log" | cut -d' ' -f3)
  label="$renderer (drawn by ${drawer:-an unnamed renderer}), $scaling, in a $window window on $screen"
  opened=$(grep -m 1 -o '^window [0-9x]*' "$work/$name-on.log" | cut -d' ' -f2)
  if [[ "$opened" != "$window" ]]; then
    Fail "$label: the window opened at ${opened:-no size}"
    continue
  fi
  # What auto or the option finds is what draws, at any depth.
  if [[ -z "${SDL_RENDER_DRIVER:-}" && "$renderer" == software && "$drawer" != software ]]; then
    Fail "$label: software was asked for"
    grep 'kelvaran: renderer ' "$work/$name-on.log" | sed 's/^/    | /'
  fi
  frames=$(wc -l <"$off")
  unread=$(grep -c ' digest 0000000000000000 ' "$on")
  if [[ "$frames" -lt 100 || "$unread" -ne 0 ]]; then
    Fail "$label: $frames frames, $unread of them not read back from the X server"
    continue
  fi
  if cmp -s <(awk '{ print $1, $2, $8 }' "$on") <(awk '{ print $1, $2, $8 }' "$off"); then
    Pass "$label: the window shows the same picture in all $frames frames"
  else
    first=$(diff <(awk '{ print $1, $2, $8 }' "$on") <(awk '{ print $1, $2, $8 }' "$off") |
      grep -m 1 '^<' | cut -c 3-)
    Fail "$label: the window differs from a run that presents every frame, first at: $first"
  fi
  astray=$(cat "$on" "$off" | awk '$10 != 1 { n++ } END { print n + 0 }')
  if [[ "$astray" -eq 0 ]]; then
    Pass "$label: in every frame the window is the back buffer as $scaling shows it, amid black"
  else
    first=$(cat "$on" "$off" | awk '$10 != 1 { print $1, $2; exit }')
    Fail "$label: $astray frames are not the back buffer as $scaling shows it, first $first"
  fi
  presentedOn=$(awk '{ n += $4 } END { print n + 0 }' "$on")
  presentedOff=$(awk '{ n += $4 } END { print n + 0 }' "$off")
  inParts=$(awk '{ n += $6 } END { print n + 0 }' "$on")
  distinct=$(awk '$8 != last { n++ } { last = $8 } END { print n + 0 }' "$off")
  # Most changes on the field are a few squares: the cursor, the units' steps.
  if [[ "$presentedOff" -eq "$frames" && "$presentedOn" -lt "$frames" &&
    "$presentedOn" -ge "$distinct" && "$inParts" -gt $((presentedOn / 4)) ]]; then
    Pass "$label: $presentedOn of $frames frames presented, $inParts of them in parts" \
      "($distinct changes of picture)"
  else
    Fail "$label: presented $presentedOn with the list ($inParts in parts)," \
      "$presentedOff without, of $frames frames"
  fi
done

if [[ "$failures" -gt 0 ]]; then
  echo "window_frames_test: $failures check(s) failed"
  exit 1
fi
echo "window_frames_test: all checks passed"
