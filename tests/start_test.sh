#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the game binary as a player's shell would, with no window to open
# (an unknown video driver), and checks what it says and its exit status:
#  1. a table of command lines;
#  2. where it finds its data, place by place, and the line when it finds
#     none.
#   usage: start_test.sh BINARY DATA_DIR VERSION INSTALLED_DATA_DIR
# DATA_DIR holds image/ and txt/; INSTALLED_DATA_DIR is the data folder the
# binary was built for. Prints one PASS/FAIL line per check.
set -u

if [[ $# -ne 4 ]]; then
  echo "usage: $0 BINARY DATA_DIR VERSION INSTALLED_DATA_DIR" >&2
  exit 2
fi
binary=$(realpath -e "$1" 2>/dev/null) || binary=""
data=$(realpath -e "$2" 2>/dev/null) || data=""
version=$3
installed=$4
if [[ -z "$binary" || ! -x "$binary" ]]; then
  echo "FAIL: game binary $1 is missing or not executable"
  exit 1
fi
if [[ -z "$data" || ! -d "$data/image" || ! -f "$data/txt/map02.txt" ]]; then
  echo "FAIL: $2 does not hold image/ and txt/map02.txt"
  exit 1
fi

failures=0
Pass() { echo "PASS: $*"; }
Fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/start_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty"

# No window can open, so a run that gets past its start-up checks ends at
# once instead of playing; the limit guards against one that does not.
export SDL_VIDEODRIVER=no-such-driver
# Nor is a game recorded without a window; if one were, it would land here.
export XDG_DATA_HOME="$work/data-home"
# Whatever a run reads or writes of its settings stays in here.
export XDG_CONFIG_HOME="$work/config"
readonly RunLimitSeconds=20

# Runs FROM_DIR BINARY ARGS...; sets status, out (stdout) and err (stderr).
Run() {
  local from=$1
  shift
  (cd "$from" && exec timeout -k 2 "$RunLimitSeconds" "$@") >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# Lines of a text that come from the game itself, without the noise a
# system library may print when it finds no display.
Ours() {
  grep -vE '^error: XDG_RUNTIME_DIR' <<<"$1"
}

# Expect LABEL STATUS STREAM FIRST_LINE [SECOND_LINE]: after a Run, the
# status and the first lines of stdout (out) or stderr (err).
Expect() {
  local label=$1 wantStatus=$2 stream=$3 first=$4 second=${5:-}
  local text
  if [[ "$stream" == out ]]; then text=$out; else text=$(Ours "$err"); fi
  local gotFirst gotSecond
  gotFirst=$(sed -n 1p <<<"$text")
  gotSecond=$(sed -n 2p <<<"$text")
  if [[ "$status" -ne "$wantStatus" ]]; then
    Fail "$label: status $status, not $wantStatus"
    sed 's/^/    | /' "$work/out" "$work/err" | head -n 10
  elif [[ "$gotFirst" != "$first" ]]; then
    Fail "$label: first line on std$stream is '$gotFirst', not '$first'"
  elif [[ -n "$second" && "$gotSecond" != "$second" ]]; then
    Fail "$label: second line on std$stream is '$gotSecond', not '$second'"
  else
    Pass "$label: status $status, '$first'"
  fi
}

# --- 1. Command lines. ---
usage="usage: kelvaran [OPTION]..."
# Recordings to watch: good, from another version, not one, broken.
printf '# kelvaran recording\n# version %s\n# seed 3\n5 -\n' "$version" >"$work/good.kvr"
printf '# kelvaran recording\n# version 0.9.0\n# seed 3\n5 -\n' >"$work/old.kvr"
printf '1 Z\n' >"$work/plain.keys"
printf '# kelvaran recording\n# version %s\n# seed 3\n5 -\n1 Enter\n' "$version" >"$work/broken.kvr"
# Shared by someone else: escape bytes that would retitle and clear the
# terminal, a NUL, a byte-order mark.
printf '# kelvaran recording\n# version \e]0;PWNED\a\e[2J\n# seed 3\n5 -\n' >"$work/escapes.kvr"
printf '# kelvaran recording\n# version %s\n# seed 3\n1 \e[2J\n' "$version" >"$work/escape_key.kvr"
printf '# kelvaran recording\n# version %s\n# seed 3\n1 Ri\0ght\n' "$version" >"$work/nul.kvr"
printf '\xef\xbb\xbf# kelvaran recording\n# version %s\n# seed 3\n5 -\n' "$version" >"$work/marked.kvr"
notRecording="line 1: not a kelvaran recording (its first line is not '# kelvaran recording')"
noWindow="kelvaran: cannot open the game's window: no-such-driver not available"
# status|stream|first line|second line, or empty|the arguments, split on |
commandLines=(
  "0|out|$usage||--help"
  "0|out|$usage||-h"
  "0|out|kelvaran $version||--version"
  "0|out|kelvaran $version||-V"
  "0|out|$usage||-f|--help"
  "2|err|kelvaran: unknown option '--bogus'|$usage|--bogus"
  "2|err|kelvaran: unknown option '-x'|$usage|-x"
  "2|err|kelvaran: option --data-dir needs a value DIR|$usage|--data-dir"
  "2|err|kelvaran: option --fullscreen takes no value|$usage|--fullscreen=yes"
  "2|err|kelvaran: unexpected argument 'map02.txt'|$usage|map02.txt"
  "0|out|$usage||--help|stray"
  "1|err|$noWindow||--data-dir|$data"
  "1|err|$noWindow||-f|--data-dir|$data"
  "1|err|$noWindow||--windowed|--data-dir=$data"
  "1|err|$noWindow||--no-record|--data-dir|$data"
  "1|err|$noWindow||--watch|$work/good.kvr|--data-dir|$data"
  "1|err|kelvaran: warning: $work/old.kvr was recorded by kelvaran 0.9.0, this is $version: it may play differently|$noWindow|--watch|$work/old.kvr|--data-dir|$data"
  "2|err|kelvaran: $work/none.kvr: no such file||--watch|$work/none.kvr|--data-dir|$data"
  "2|err|kelvaran: $work/empty: a folder, not a file||--watch|$work/empty"
  "2|err|kelvaran: $work/plain.keys: $notRecording||--watch|$work/plain.keys"
  "2|err|kelvaran: $work/broken.kvr: line 5: unknown key 'Enter'||--watch=$work/broken.kvr"
  "1|err|kelvaran: warning: $work/escapes.kvr was recorded by kelvaran ?]0;PWNED??[2J, this is $version: it may play differently|$noWindow|--watch|$work/escapes.kvr|--data-dir|$data"
  "2|err|kelvaran: $work/escape_key.kvr: line 4: unknown key '?[2J'||--watch|$work/escape_key.kvr"
  "2|err|kelvaran: $work/nul.kvr: line 4: unknown key 'Ri?ght'||--watch|$work/nul.kvr"
  "1|err|$noWindow||--watch|$work/marked.kvr|--data-dir|$data"
  "2|err|kelvaran: option --watch needs a value FILE|$usage|--watch"
  "2|err|kelvaran: option --lang takes ja or en, not 'fr'|$usage|--lang|fr"
  "2|err|kelvaran: option --lang takes ja or en, not 'EN'|$usage|--lang=EN"
  "2|err|kelvaran: option --lang needs a value LANG|$usage|--lang"
  "1|err|$noWindow||--lang|en|--data-dir|$data"
  "1|err|$noWindow||--lang=ja|--data-dir|$data"
  "2|err|kelvaran: option --opponent takes battle, classic, tactician or pack, not 'wolves'|$usage|--opponent|wolves"
  "1|err|$noWindow||--opponent|tactician|--data-dir|$data"
)
for row in "${commandLines[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  arguments=("${fields[@]:4}")
  Run "$work/empty" "$binary" "${arguments[@]}"
  Expect "kelvaran ${arguments[*]}" "${fields[0]}" "${fields[1]}" "${fields[2]}" "${fields[3]}"
done
# A relative path is the player's, opened before the data folder is entered.
Run "$work" "$binary" --watch good.kvr --data-dir "$data"
Expect "--watch good.kvr from its folder" 1 err "$noWindow"
# Without a window, nothing was recorded.
if [[ -e "$XDG_DATA_HOME" ]]; then
  Fail "games that opened no window were recorded: $(find "$XDG_DATA_HOME" -type f | head -n 3)"
else
  Pass "games that opened no window are not recorded"
fi
Run "$work/empty" "$binary" --help
if [[ -z "$err" ]] && grep -q -- "--data-dir DIR" <<<"$out"; then
  Pass "--help lists --data-dir DIR and prints nothing on stderr"
else
  Fail "--help: the usage lacks --data-dir DIR or stderr is not empty"
fi

# The settings file is read before the window opens, its bad lines named;
# without a folder to keep it in, the game says so and goes on.
mkdir -p "$XDG_CONFIG_HOME/kelvaran"
printf 'fullscreen=maybe\n' >"$XDG_CONFIG_HOME/kelvaran/settings.ini"
Run / "$binary" --data-dir "$data"
Expect "a bad settings line" 1 err \
  "kelvaran: warning: $XDG_CONFIG_HOME/kelvaran/settings.ini:1: fullscreen takes yes or no, not 'maybe'" \
  "$noWindow"
printf 'language=fr\n' >"$XDG_CONFIG_HOME/kelvaran/settings.ini"
Run / "$binary" --data-dir "$data"
Expect "a bad language setting" 1 err \
  "kelvaran: warning: $XDG_CONFIG_HOME/kelvaran/settings.ini:1: language takes ja or en, not 'fr'" \
  "$noWindow"
rm -r "$XDG_CONFIG_HOME/kelvaran"
Run / env -u HOME -u XDG_CONFIG_HOME "$binary" --data-dir "$data"
Expect "no HOME" 1 err \
  "kelvaran: warning: neither XDG_CONFIG_HOME nor HOME names a folder for the settings; they are not saved" \
  "$noWindow"

# Without XDG_RUNTIME_DIR libwayland complains as SDL starts; the game's own
# line on why it has no window comes first, the complaint after it.
Run / env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland "$binary" --data-dir "$data"
if [[ "$status" -eq 1 && "$(sed -n 1p <<<"$err")" == "kelvaran: cannot open the game's window: "* ]] &&
  sed 1d <<<"$err" | grep -q XDG_RUNTIME_DIR; then
  Pass "no XDG_RUNTIME_DIR: the game's line first, libwayland's after it"
else
  Fail "no XDG_RUNTIME_DIR: status $status, not 1 with the game's line first, then libwayland's:"
  sed 's/^/    | /' "$work/err" | head -n 5
fi

# --- 2. Where the data is found. ---
# Every place holds data whose map names the place in its refusal: a
# size of N x 15 for place N. The first place looked at that holds data
# is the one whose map is refused.
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/share/kelvaran" "$work/cwd" "$work/chosen"
cp "$binary" "$prefix/bin/kelvaran"
PlaceData() {
  local folder=$1 number=$2
  mkdir -p "$folder/image" "$folder/txt"
  printf '%s,15\n1\n' "$number" >"$folder/txt/map02.txt"
}
Refusal() {
  echo "kelvaran: txt/map02.txt:1: size $1 x 15 is outside the allowed range: at least 20 x 15, at most 1000 on a side"
}
PlaceData "$work/chosen" 1
PlaceData "$work/cwd" 2
PlaceData "$prefix/share/kelvaran" 3
PlaceData "$prefix/bin" 5

Run "$work/cwd" "$prefix/bin/kelvaran" --data-dir "$work/chosen"
Expect "--data-dir comes first" 1 err "$(Refusal 1)"
Run "$work/cwd" "$prefix/bin/kelvaran"
Expect "then the working folder" 1 err "$(Refusal 2)"
Run "$work/empty" "$prefix/bin/kelvaran"
Expect "then <executable>/../share/kelvaran" 1 err "$(Refusal 3)"
rm -rf "$prefix/share/kelvaran"
if [[ -d "$installed/image" && -e "$installed/txt/map02.txt" ]]; then
  echo "SKIP: $installed holds an installed game, the build folder is not reached"
else
  Run "$work/empty" "$prefix/bin/kelvaran"
  Expect "then the executable's own folder" 1 err "$(Refusal 5)"
  rm -rf "$prefix/bin/image"
  Run "$work/empty" "$prefix/bin/kelvaran"
  Expect "no data anywhere" 1 err "kelvaran: cannot find the game's data (txt/map02.txt and image/) in $work/empty, $prefix/share/kelvaran, $installed or $prefix/bin"
fi
Run "$work/cwd" "$prefix/bin/kelvaran" --data-dir "$work/nowhere"
Expect "--data-dir without data" 1 err "kelvaran: cannot find the game's data (txt/map02.txt and image/) in $work/nowhere, the folder given by --data-dir"
# Real data, started from anywhere: past the data to the window.
Run / "$binary" --data-dir "$data"
Expect "real data named from /" 1 err "$noWindow"
rm "$work/chosen/txt/map02.txt"
mkdir "$work/chosen/txt/map02.txt"
Run / "$binary" --data-dir "$work/chosen"
Expect "a directory for the map" 1 err "kelvaran: txt/map02.txt: a folder, not a file"

if [[ "$failures" -gt 0 ]]; then
  echo "start_test: $failures check(s) failed"
  exit 1
fi
echo "start_test: all checks passed"
