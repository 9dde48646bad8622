#!/usr/bin/env bash
# What the window shows, frame by frame, is the same whether the kit skips
# frames that draw what the last one drew or draws and presents them all.
#   usage: window_frames_test.sh BINARY DATA_DIR KEYS
# BINARY is kelvaran_window_frames; DATA_DIR holds image/ and txt/. Runs
# under a private Xvfb with each renderer; prints PASS/FAIL lines.
set -u

readonly RunLimitSeconds=300

source "$(dirname "$0")/x_session.sh"

ReadGameArguments KEYS -- "$@"
RequireTools Xvfb timeout

work=$(mktemp -d "${TMPDIR:-/tmp}/window_frames.XXXXXX")
StartXServer

# Runs the program with one renderer and the display list on or off; the
# frame lines go to $work/RENDERER-LIST.txt.
Run() {
  local renderer=$1 list=$2
  (cd "$data" && KELVARAN_DISPLAY_LIST=$list exec timeout -k 5 "$RunLimitSeconds" \
    "$binary" --keys "$keys" --renderer "$renderer") \
    >"$work/$renderer-$list.txt" 2>"$work/$renderer-$list.log"
}

for renderer in software gpu; do
  if ! Run "$renderer" on || ! Run "$renderer" off; then
    Fail "$renderer: a run failed"
    tail -n 5 "$work/$renderer-on.log" "$work/$renderer-off.log" | sed 's/^/    | /'
    continue
  fi
  on="$work/$renderer-on.txt"
  off="$work/$renderer-off.txt"
  # SDL_RENDER_DRIVER, when set, overrides the option: say what drew.
  drawer=$(grep -o -m 1 'kelvaran: renderer [^ ]*' "$work/$renderer-on.log" | cut -d' ' -f3)
  label="$renderer (drawn by ${drawer:-an unnamed renderer})"
  frames=$(wc -l <"$off")
  unread=$(grep -c ' digest 0000000000000000$' "$on")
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
