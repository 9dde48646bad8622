#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Leak-free shut-down.
#   usage: leak_check.sh ASAN_BUILD PLAIN_BUILD
# ASAN_BUILD is a KELVARAN_SANITIZE=ON build, PLAIN_BUILD one without; both
# hold image/ and txt/ beside their binaries.
#  1. Every whole-battle key script in tests/scripts, replayed by the
#     sanitizer build's kelvaran-replay: no leak, no error, status 0.
#  2. The real game under Xvfb: start, Z, Escape; once under valgrind
#     memcheck (plain build, --renderer gpu: OpenGL on Mesa under Xvfb),
#     once under LeakSanitizer (sanitizer build, --renderer auto: the look
#     at OpenGL in a child process, then SDL's software renderer). Both
#     play their sound on SDL's dummy audio driver, so the sounds' whole
#     life is checked whatever sound the machine has.
# Only what system libraries leak is suppressed, by tests/valgrind.supp and
# tests/lsan.supp. Prints one PASS/FAIL line per check.
set -u

# Valgrind takes a while to load the pictures and fonts before the title shows.
readonly TitleWaitSeconds=120
readonly FieldWaitSeconds=60
readonly ExitWaitSeconds=120
readonly GameLimitSeconds=400
readonly ReplayLimitSeconds=600

here=$(cd "$(dirname "$0")" && pwd)
GameStopGraceSeconds=1
source "$here/x_session.sh"

if [[ $# -ne 2 ]]; then
  echo "usage: $0 ASAN_BUILD PLAIN_BUILD" >&2
  exit 2
fi
asanBuild=$(realpath -e "$1" 2>/dev/null) || asanBuild=""
plainBuild=$(realpath -e "$2" 2>/dev/null) || plainBuild=""
for build in "$asanBuild" "$plainBuild"; do
  if [[ -z "$build" || ! -d "$build/image" || ! -f "$build/txt/map02.txt" ]]; then
    echo "FAIL: a build folder is missing or holds no image/ and txt/map02.txt"
    exit 1
  fi
done
RequireTools Xvfb xdotool import convert valgrind timeout md5sum

work=$(mktemp -d "${TMPDIR:-/tmp}/leak_check.XXXXXX")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"

SanitizerReport() {
  grep -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$1" | head -n 1
}

# --- 1. Whole battles on the recording kit under LeakSanitizer. ---
scripts=("$here"/scripts/*.keys)
if [[ ! -e "${scripts[0]}" ]]; then
  Fail "no key scripts in $here/scripts"
fi
for script in "${scripts[@]}"; do
  [[ -e "$script" ]] || continue
  name=$(basename "$script")
  log="$work/replay-$name.log"
  (cd "$asanBuild" && timeout -k 5 "$ReplayLimitSeconds" \
    ./kelvaran-replay --seed 1 --keys "$script" --quiet) >"$log" 2>&1
  status=$?
  report=$(SanitizerReport "$log")
  if [[ -n "$report" ]]; then
    Fail "replay of $name: $report"
    tail -n 30 "$log" | sed 's/^/    | /'
  elif [[ "$status" -ne 0 ]]; then
    Fail "replay of $name ended with status $status"
    tail -n 30 "$log" | sed 's/^/    | /'
  else
    Pass "replay of $name: no leak, no sanitizer report"
  fi
done

# --- 2. The real game in a window. ---
StartXServer

# Digest of the window's pixels; empty while it cannot be read or is one colour.
Shot() {
  local window=$1
  timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null || return
  local spread
  spread=$(timeout 10 convert "$work/shot.png" -format '%[fx:standard_deviation]' info: \
    2>/dev/null) || return
  awk -v s="$spread" 'BEGIN { exit !(s > 0) }' || return
  timeout 10 convert "$work/shot.png" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Polls until the window shows a picture other than $2 (any picture when
# empty); the picture goes to $shown. Gives up after $3 seconds.
WaitForPicture() {
  local window=$1 other=$2 limit=$3
  local deadline=$((SECONDS + limit))
  shown=""
  while ((SECONDS < deadline)); do
    kill -0 "$gamePid" 2>/dev/null || return 1
    shown=$(Shot "$window")
    [[ -n "$shown" && "$shown" != "$other" ]] && return 0
    sleep 0.5
  done
  return 1
}

Key() {
  xdotool keydown "$1" sleep 0.1 keyup "$1"
}

# Starts the game from a build folder with the given options (one word
# each) under a wrapper, then Z on the title, Escape on the field. True
# when it got as far as sending Escape.
PlayStartAndQuit() {
  local label=$1 build=$2 options=$3
  shift 3
  # shellcheck disable=SC2086 # the options are split into words on purpose
  (cd "$build" && SDL_AUDIODRIVER=dummy exec timeout -k 5 "$GameLimitSeconds" "$@" ./kelvaran \
    $options) >"$work/$label.log" 2>&1 &
  gamePid=$!
  local window
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$label: no window within ${WindowWaitSeconds} s"
    return 1
  fi
  if ! WaitForPicture "$window" "" "$TitleWaitSeconds"; then
    Fail "$label: the title never showed"
    return 1
  fi
  local title=$shown
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
  Key z
  if ! WaitForPicture "$window" "$title" "$FieldWaitSeconds"; then
    Fail "$label: Z on the title did not bring up the field"
    return 1
  fi
  Key Escape
  return 0
}

CheckValgrindRun() {
  local label="valgrind memcheck"
  local log="$work/valgrind.txt"
  if PlayStartAndQuit valgrind "$plainBuild" "--renderer gpu" valgrind --log-file="$log" \
    --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
    --child-silent-after-fork=yes --num-callers=40 --keep-debuginfo=yes \
    --suppressions="$here/valgrind.supp"; then
    if ! WaitForExit "$ExitWaitSeconds"; then
      Fail "$label: still running ${ExitWaitSeconds} s after Escape"
    elif [[ "$status" -eq 0 ]]; then
      Pass "$label: start, Z, Escape; no leak, no memory error, status 0"
      grep -E "definitely lost:|suppressed:" "$log" | sed 's/^/    | /'
      return
    else
      Fail "$label: status $status"
    fi
  fi
  StopGame
  grep -vE "^==[0-9]+== +(at|by) 0x[0-9A-F]+: \?\?\?" "$log" 2>/dev/null | tail -n 60 |
    sed 's/^/    | /'
  tail -n 10 "$work/valgrind.log" | sed 's/^/    | /'
}

CheckSanitizerRun() {
  local label="LeakSanitizer"
  # Mesa's driver is unloaded before the leak check runs, so LeakSanitizer
  # could not name its frames and no suppression could tell them from ours;
  # valgrind covers the OpenGL path. Under Xvfb OpenGL is llvmpipe, so auto
  # loads it only in the child that looks at it, which ends without a
  # leak check, and draws in software.
  if PlayStartAndQuit asan "$asanBuild" "--renderer auto --verbose" env; then
    if ! WaitForExit "$ExitWaitSeconds"; then
      Fail "$label: still running ${ExitWaitSeconds} s after Escape"
    else
      local report
      report=$(SanitizerReport "$work/asan.log")
      if [[ -n "$report" ]]; then
        Fail "$label: $report"
      elif ! grep -q '^kelvaran: renderer software ' "$work/asan.log"; then
        Fail "$label: auto did not choose the software renderer under Xvfb"
      elif [[ "$status" -ne 0 ]]; then
        Fail "$label: status $status"
      else
        Pass "$label: start, Z, Escape; no leak, no sanitizer report, status 0"
        grep '^kelvaran: renderer ' "$work/asan.log" | sed 's/^/    | /'
        return
      fi
    fi
  fi
  StopGame
  tail -n 40 "$work/asan.log" | sed 's/^/    | /'
}

CheckValgrindRun
StopGame
CheckSanitizerRun
StopGame

if [[ "$failures" -gt 0 ]]; then
  echo "leak_check: $failures check(s) failed"
  exit 1
fi
echo "leak_check: all checks passed"
