# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that run the real game under Xvfb: PASS/FAIL lines,
# tool checks, a private X server, and cleaning up whatever is left.
# Source it, set GameStopGraceSeconds or WindowWaitSeconds if needed, then
# call StartXServer.

failures=0
work=""
xvfbPid=""
gamePid=""
: "${GameStopGraceSeconds:=0.5}"
# Capped only against a hang: a machine busy with builds (the test command
# builds beside the window checks) can take long to show a window.
: "${WindowWaitSeconds:=60}"

Pass() { echo "PASS: $*"; }
Fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

StopGame() {
  if [[ -n "$gamePid" ]] && kill -0 "$gamePid" 2>/dev/null; then
    kill "$gamePid" 2>/dev/null
    sleep "$GameStopGraceSeconds"
    kill -KILL "$gamePid" 2>/dev/null
  fi
  if [[ -n "$gamePid" ]]; then
    wait "$gamePid" 2>/dev/null
  fi
  gamePid=""
}

# Stops the X server StartXServer started, so that another may start.
StopXServer() {
  if [[ -n "$xvfbPid" ]]; then
    kill "$xvfbPid" 2>/dev/null
    wait "$xvfbPid" 2>/dev/null
  fi
  xvfbPid=""
  [[ -n "$work" ]] && rm -f "$work/display"
}

CleanUp() {
  StopGame
  StopXServer
  if [[ -n "$work" ]]; then
    [[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"
  fi
}
trap CleanUp EXIT
trap 'exit 130' INT TERM

RequireTools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "FAIL: $tool is not installed"
      exit 1
    fi
  done
}

# A script's "BINARY DATA_DIR" (DATA_DIR holding image/ and txt/), then a
# file for each NAME given before the "--": sets binary, data and, for
# each NAME, the variable of that name in lower case to their full paths,
# or says what is wrong and exits.
#   ReadGameArguments REPLAY -- "$@"    usage: SCRIPT BINARY DATA_DIR REPLAY
ReadGameArguments() {
  local names=()
  while [[ $# -gt 0 && "$1" != -- ]]; do
    names+=("$1")
    shift
  done
  shift
  if [[ $# -ne $((2 + ${#names[@]})) ]]; then
    echo "usage: $0 BINARY DATA_DIR${names[*]/#/ }" >&2
    exit 2
  fi
  binary=$(realpath -e "$1" 2>/dev/null) || binary=""
  data=$(realpath -e "$2" 2>/dev/null) || data=""
  if [[ -z "$binary" || ! -x "$binary" ]]; then
    echo "FAIL: game binary $1 is missing or not executable"
    exit 1
  fi
  if [[ -z "$data" || ! -d "$data/image" || ! -d "$data/txt" ]]; then
    echo "FAIL: $2 does not hold image/ and txt/"
    exit 1
  fi
  shift 2
  local name path
  for name in "${names[@]}"; do
    path=$(realpath -e "$1" 2>/dev/null) || path=""
    if [[ -z "$path" || ! -f "$path" ]]; then
      echo "FAIL: $name $1 is missing"
      exit 1
    fi
    printf -v "${name,,}" '%s' "$path"
    shift
  done
}

# The game's window id, waiting up to $1 seconds for it to map; empty if
# none came. Setting up OpenGL, SDL may show a window and put a new one in
# its place at once, so the one returned has stayed for a second. Its
# caption begins with the game's name; the rest, a replay's in either
# language, may reach xdotool in another encoding, so it is not matched.
FindGameWindow() {
  local deadline found
  deadline=$(awk -v now="$(date +%s.%N)" -v limit="$1" 'BEGIN { printf "%.3f", now + limit }')
  while true; do
    local left
    left=$(awk -v now="$(date +%s.%N)" -v end="$deadline" 'BEGIN { printf "%.3f", end - now }')
    awk -v left="$left" 'BEGIN { exit !(left > 0) }' || return 0
    found=$(timeout "$left" xdotool search --sync --onlyvisible --name '^Kelvaran' \
      2>/dev/null |
      head -n 1)
    # Empty before the deadline: xdotool died of a window gone while it
    # looked (X's BadWindow ends it), so it looks again.
    if [[ -z "$found" ]]; then
      sleep 0.2
      continue
    fi
    sleep 1
    if xdotool getwindowname "$found" >/dev/null 2>&1; then
      echo "$found"
      return 0
    fi
  done
}

# Waits up to $1 seconds (fractions allowed) for the game to end; its
# status goes to $status. False if it is still running then.
WaitForExit() {
  local limit=$1
  local deadline
  deadline=$(awk -v now="$(date +%s.%N)" -v limit="$limit" \
    'BEGIN { printf "%.3f", now + limit }')
  status=""
  while kill -0 "$gamePid" 2>/dev/null; do
    if awk -v now="$(date +%s.%N)" -v end="$deadline" \
      'BEGIN { exit !(now > end) }'; then
      return 1
    fi
    sleep 0.05
  done
  wait "$gamePid"
  status=$?
  gamePid=""
  return 0
}

# The game's window, focused, in $window; false, with a FAIL line and the
# end of the log ShowLog shows, when none came. LABEL, then the game's
# NAME as the log is named, if not the label.
AwaitWindow() {
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$1: no window within ${WindowWaitSeconds} s"
    ShowLog "${2:-$1}"
    ShowXServer
    return 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
}

# Whether the X server still runs and takes connections, and the end of
# its log: a game that found no display says no more than that.
ShowXServer() {
  if [[ -n "$xvfbPid" ]] && ! kill -0 "$xvfbPid" 2>/dev/null; then
    echo "    | the X server $DISPLAY is gone"
  elif ! timeout 10 xdpyinfo >/dev/null 2>&1; then
    echo "    | the X server $DISPLAY runs, but takes no connection"
  fi
  [[ -s "$work/xvfb.log" ]] && tail -n 5 "$work/xvfb.log" | sed 's/^/    | X: /'
}

# Presses each key briefly, in the focused window, one after another.
Press() {
  local key
  for key in "$@"; do
    xdotool keydown "$key" sleep 0.1 keyup "$key"
    sleep 0.2
  done
}

# Waits up to $2 seconds for the file $1 to hold a line matching $3: a
# recording is written out once a second, a kit trace as it goes.
AwaitLine() {
  local tries=$(($2 * 10))
  while ((tries-- > 0)); do
    grep -q -- "$3" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The recording the running game is writing: of those in the recordings
# folder under $XDG_DATA_HOME, the one written last. Empty if none.
GameRecording() {
  ls -1t "$XDG_DATA_HOME"/kelvaran/recordings/*.kvr 2>/dev/null | head -n 1
}

# Waits until the game has played $2 frames from now, counted in the
# recording $1: the game writes it at least once a second, whole lines up
# to the frame it is in, so all that the writes after the next one hold
# was played after now. The frames, not the time they take, are what a
# check needs, however busy the machine. Those writes begin at byte
# $playedFrom of the file. False after $3 seconds.
WaitForFrames() {
  local file=$1 frames=$2 limit=$3
  local deadline=$((SECONDS + limit)) size
  playedFrom=""
  size=$(stat -c %s "$file" 2>/dev/null) || return 1
  while ((SECONDS <= deadline)); do
    if [[ -z "$playedFrom" ]]; then
      playedFrom=$(stat -c %s "$file" 2>/dev/null)
      [[ "${playedFrom:-0}" -gt "$size" ]] || playedFrom=""
    elif tail -c +"$((playedFrom + 1))" "$file" |
      awk -v want="$frames" '!/^#/ && NF { n += $1 } END { exit !(n >= want) }'; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Starts Xvfb on a display it picks itself (-displayfd) and exports DISPLAY;
# the screen is 1280x1024x24 unless given. Needs $work. The game records
# every run it plays: into $work too, never into the home of whoever runs
# the check.
StartXServer() {
  XDG_DATA_HOME="$work/data-home"
  export XDG_DATA_HOME
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfbPid=$!
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$work/display" ]]; then
    Fail "Xvfb did not start"
    sed 's/^/    | /' "$work/xvfb.log"
    exit 1
  fi
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # The game keeps its settings here, never in the real ~/.config.
  export XDG_CONFIG_HOME="$work/config"
  # It plays the designed game, in Japanese, whatever the desktop running
  # the check speaks; a check of another language says so itself.
  export LANG=C.UTF-8
  unset LANGUAGE LC_ALL LC_MESSAGES
}
