#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Auto's renderer in the real game's window under Xvfb, at 24 and 30 bits
# a pixel: what --verbose says auto found is what draws (in software, in
# some 23 MB, not OpenGL's 100), and what it found is kept in the cache,
# looked for again only when what decides it changes or the file is bad,
# silently, and never over --renderer, the settings file or
# SDL_RENDER_DRIVER. A cache that names a GPU where OpenGL is a software
# rasteriser is corrected; a look that gives no answer in its time means
# software; what OpenGL's libraries print is said under --verbose alone.
#   usage: renderer_test.sh BINARY DATA_DIR    (DATA_DIR holds image/ and txt/)
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

readonly ExitWaitSeconds=10
# Peak memory of a game drawing in software; OpenGL on llvmpipe takes 100 MB.
readonly SoftwareMostKb=60000
readonly Screen=1280x1024

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool timeout

# Auto's own choice is under test: nothing in the environment makes it.
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION LIBGL_ALWAYS_SOFTWARE

work=$(mktemp -d "${TMPDIR:-/tmp}/renderer_test.XXXXXX")
cache="$work/cache/kelvaran/renderer"
readonly FoundThere='", as found on an earlier start)'

# Starts the game as a player would, with variables (VAR=VALUE) and
# options after the name, waits for its window, notes its peak memory,
# quits with Escape. What it said goes to $work/NAME.log, its peak to
# $peakKb. False, saying why, when it did not run its course.
Play() {
  local name=$1
  shift
  local variables=()
  while [[ $# -gt 0 && "$1" == *=* ]]; do
    variables+=("$1")
    shift
  done
  (cd "$data" && XDG_CACHE_HOME="${cacheHome:-$work/cache}" exec env "${variables[@]}" \
    timeout -k 2 60 "$binary" ${quiet:---verbose} "$@") >"$work/$name.log" 2>&1 &
  gamePid=$!
  local window
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$name: no window within ${WindowWaitSeconds} s"
    sed 's/^/    | /' "$work/$name.log"
    StopGame
    return 1
  fi
  # The game runs under timeout; its own process is timeout's child.
  local game
  game=$(pgrep -P "$gamePid" -n)
  peakKb=$(awk '/^VmHWM:/ { print $2 }' "/proc/${game:-$gamePid}/status" 2>/dev/null)
  xdotool windowfocus "$window" 2>/dev/null
  xdotool keydown Escape sleep 0.1 keyup Escape
  if ! WaitForExit "$ExitWaitSeconds" || [[ "$status" -ne 0 ]]; then
    Fail "$name: did not end with status 0 after Escape"
    sed 's/^/    | /' "$work/$name.log"
    StopGame
    return 1
  fi
}

# What the game said but for its sound device's line (a machine without
# one says so): one line, the renderer's, as a damaged or unreadable cache
# is passed over without a word.
Said() { grep -v -E '^kelvaran: (no sound|sound on)' "$work/$1.log"; }

ExpectOneLine() {
  local name=$1 pattern=$2 label=$3
  local said
  said=$(Said "$name")
  if [[ -n "$said" && "$(wc -l <<<"$said")" -eq 1 && "$said" =~ $pattern ]]; then
    Pass "$label: $said"
  else
    Fail "$label: said instead:"
    sed 's/^/    | /' <<<"$said"
  fi
}

# The last game's peak memory is a game's that drew in software.
ExpectSoftwarePeak() {
  if [[ -n "$peakKb" && "$peakKb" -lt "$SoftwareMostKb" ]]; then
    Pass "$1: peak memory $((peakKb / 1000)) MB, as in software"
  else
    Fail "$1: peak memory ${peakKb:-unknown} kB, as with OpenGL"
  fi
}

readonly LookedSoftware='^kelvaran: renderer software \(auto: OpenGL is a software rasteriser; GL_RENDERER "[^"]+"\)$'
readonly RememberedSoftware='^kelvaran: renderer software \(auto: OpenGL is a software rasteriser; GL_RENDERER "[^"]+", as found on an earlier start\)$'

for depth in 24 30; do
  StopXServer
  StartXServer "${Screen}x${depth}"
  rm -rf "$work/cache"
  label="${depth} bits"
  if Play "first-$depth"; then
    ExpectOneLine "first-$depth" "$LookedSoftware" "$label, first start: looks, and draws in software"
    ExpectSoftwarePeak "$label, first start"
    if grep -q '^gl_renderer llvmpipe' "$cache" 2>/dev/null &&
      grep -q "^x11 server .*, depth $depth," "$cache"; then
      Pass "$label: the cache keeps the finding under the screen's key"
    else
      Fail "$label: the cache holds no finding for this screen"
      sed 's/^/    | /' "$cache" 2>/dev/null
    fi
  fi
  if Play "second-$depth"; then
    ExpectOneLine "second-$depth" "$RememberedSoftware" "$label, second start: takes the cache"
    ExpectSoftwarePeak "$label, second start"
  fi
done

# On the 30-bit screen: what becomes of the cache, and what outweighs it.
good=$(cat "$cache")

printf 'not a cache\0\377' >"$cache"
if Play damaged; then
  ExpectOneLine damaged "$LookedSoftware" "a damaged cache: looked again, without a word"
  if [[ "$(cat "$cache")" == "$good" ]]; then
    Pass "a damaged cache: written anew"
  else
    Fail "a damaged cache: not written anew"
  fi
fi

rm -f "$cache"
mkdir -p "$cache"
if Play unreadable; then
  ExpectOneLine unreadable "$LookedSoftware" "a folder in the cache's place: looked, without a word"
fi
rmdir "$cache"
printf '%s\n' "$good" >"$cache"

if Play steered LIBGL_ALWAYS_SOFTWARE=1; then
  ExpectOneLine steered "$LookedSoftware" "a variable that steers OpenGL set: looked again"
  if grep -q '^variable LIBGL_ALWAYS_SOFTWARE=1$' "$cache"; then
    Pass "a variable that steers OpenGL set: the cache is kept under the new key"
  else
    Fail "a variable that steers OpenGL set: the cache keeps the old key"
  fi
fi

# A cache that names a GPU for this very machine outweighs none of them:
# each draws in software, and leaves the cache as it was.
printf '%s\n' "$good" | sed 's/^gl_renderer .*/gl_renderer Mesa Intel(R) UHD Graphics 620 (KBL GT2)/' \
  >"$cache"
planted=$(cat "$cache")
settings="$XDG_CONFIG_HOME/kelvaran/settings.ini"
for weightier in option settings variable; do
  case "$weightier" in
    option) Play option --renderer software ;;
    settings)
      mkdir -p "$(dirname "$settings")"
      echo "renderer=software" >"$settings"
      Play settings
      rm -f "$settings"
      ;;
    variable) Play variable SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ;;
  esac || continue
  ExpectOneLine "$weightier" '^kelvaran: renderer software \((software asked for|SDL_RENDER_DRIVER chooses)\)$' \
    "the $weightier outweighs a cache that names a GPU"
  ExpectSoftwarePeak "the $weightier"
  if [[ "$(cat "$cache")" == "$planted" ]]; then
    Pass "the $weightier: the cache left as it was"
  else
    Fail "the $weightier: the cache changed"
  fi
done

# A cache that names a GPU where OpenGL is a software rasteriser: auto
# draws in software all the same, and the cache is written anew.
if Play planted; then
  ExpectOneLine planted '^kelvaran: renderer software \(auto: OpenGL is a software rasteriser; GL_RENDERER "llvmpipe[^"]*", not the GPU found before\)$' \
    "a cache that names a GPU, on llvmpipe: draws in software"
  if [[ "$(cat "$cache")" == "$good" ]]; then
    Pass "a cache that names a GPU, on llvmpipe: written anew with what OpenGL is"
  else
    Fail "a cache that names a GPU, on llvmpipe: not corrected"
    sed 's/^/    | /' "$cache"
  fi
fi

# A look at OpenGL that gives no answer in its time (Mesa's software
# driver takes 8 s to load): software, and nothing is remembered.
rm -f "$cache"
if [[ ! -f "$data/slow_dri/swrast_dri.so" ]]; then
  Fail "a look that gives no answer: $data/slow_dri/swrast_dri.so is not built"
elif Play unanswered LIBGL_DRIVERS_PATH="$data/slow_dri"; then
  ExpectOneLine unanswered '^kelvaran: renderer software \(auto: the look at OpenGL gave no answer within 5 s\)$' \
    "a look at OpenGL that gives no answer: draws in software"
  ExpectSoftwarePeak "a look that gives no answer"
  if [[ ! -e "$cache" ]]; then
    Pass "a look that gives no answer: nothing is remembered"
  else
    Fail "a look that gives no answer: the cache was written"
  fi
fi

# A first start whose cache home has no folder yet, where Mesa cannot make
# its shader cache and says so: not a word from it on the terminal, but
# under --verbose, in the game's words.
rm -rf "$work/missing"
if cacheHome="$work/missing/cache" quiet=" " Play quietly; then
  if [[ ! -s "$work/quietly.log" ]]; then
    Pass "a cache home with no folder yet: nothing printed"
  else
    Fail "a cache home with no folder yet: printed:"
    sed 's/^/    | /' "$work/quietly.log"
  fi
fi
rm -rf "$work/missing"
if cacheHome="$work/missing/cache" Play loudly; then
  if grep -q "^kelvaran: OpenGL's libraries printed: .*shader cache" "$work/loudly.log" &&
    ! grep -v '^kelvaran: ' "$work/loudly.log" | grep -q .; then
    Pass "a cache home with no folder yet: Mesa's line under --verbose, in the game's words"
  else
    Fail "a cache home with no folder yet, --verbose: said instead:"
    sed 's/^/    | /' "$work/loudly.log"
  fi
fi

if [[ "$failures" -gt 0 ]]; then
  echo "renderer_test: $failures check(s) failed"
  exit 1
fi
echo "renderer_test: all checks passed"
