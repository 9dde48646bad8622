#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tools' command lines as a new user types them: each case gives the
# exit status, the stream that must speak (out, err, or - for neither; the
# other must stay silent) and its first line.
#   usage: tool_cli_test.sh BUILD_DIR SCRIPTS_DIR VERSION
# BUILD_DIR holds the tools, image/ and txt/; SCRIPTS_DIR the key scripts;
# VERSION is the game's.
# Prints one PASS/FAIL line per case; exits non-zero if any fails.
set -u

readonly ToolLimitSeconds=120

if [[ $# -ne 3 ]]; then
  echo "usage: $0 BUILD_DIR SCRIPTS_DIR VERSION" >&2
  exit 2
fi
build=$(realpath -e "$1") || exit 2
scripts=$(realpath -e "$2") || exit 2
version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tool_cli_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

keys="$scripts/title_then_quit.keys"
printf '1 Z\n2 Up Enter\n' >"$work/bad.keys"
mkdir "$work/folder"
# Recordings as the game writes them: a header, then the keys.
header="# kelvaran recording\n# version $version\n# seed 7\n"
printf "$header"'3 -\n1 Z\n2 -\n' >"$work/good.kvr"
printf "$header"'3 -\n1 Z\n2 Rig' >"$work/cut.kvr"
printf '# kelvaran recording\n# version 0.9.0\n# seed 7\n3 -\n' >"$work/old.kvr"
printf "$header"'3 -\n1 Enter\n' >"$work/broken.kvr"
printf "# kelvaran recording\n# version $version\n# seed x\n" >"$work/badseed.kvr"
printf "$header"'# language en\n3 -\n1 Z\n2 -\n' >"$work/english.kvr"
printf "$header"'# language fr\n3 -\n' >"$work/french.kvr"

# Case STATUS STREAM FIRST_LINE TOOL ARGS...
Case() {
  local status=$1 stream=$2 first=$3
  shift 3
  local shown="$*"
  (cd "$build" && exec timeout -k 5 "$ToolLimitSeconds" "./$1" "${@:2}") \
    >"$work/out" 2>"$work/err"
  local got=$?
  local speaking="" silent=""
  case "$stream" in
    out) speaking="$work/out" silent="$work/err" ;;
    err) speaking="$work/err" silent="$work/out" ;;
  esac
  local line=""
  [[ -n "$speaking" ]] && line=$(head -n 1 "$speaking")
  if [[ "$got" -ne "$status" ]]; then
    echo "FAIL: $shown: status $got, not $status"
  elif [[ -n "$speaking" && "$line" != "$first" ]]; then
    echo "FAIL: $shown: first line on std$stream is '$line', not '$first'"
  elif [[ -n "$silent" && -s "$silent" ]]; then
    echo "FAIL: $shown: unexpected output on ${silent##*/}: $(head -n 1 "$silent")"
  elif [[ -z "$speaking" && (-s "$work/out" || -s "$work/err") ]]; then
    echo "FAIL: $shown: expected no output, got: $(cat "$work/out" "$work/err" | head -n 1)"
  else
    echo "PASS: $shown"
    return
  fi
  failures=$((failures + 1))
  sed 's/^/    | /' "$work/out" "$work/err" | head -n 10
}

replayUsage="usage: kelvaran-replay [--seed N] --keys FILE [--quiet] [--sound]"
seeds="takes a whole number from 0 to 4294967295"
Case 0 out "$replayUsage" kelvaran-replay --help
Case 0 out "$replayUsage" kelvaran-replay -h
Case 0 out "$replayUsage" kelvaran-replay --seed abc --help
Case 0 out "start" kelvaran-replay --seed 1 --keys "$keys"
Case 0 - "" kelvaran-replay --keys "$keys" --quiet --seed 4294967295
Case 2 err "kelvaran-replay: missing option --keys" kelvaran-replay
Case 2 err "kelvaran-replay: missing option --keys" kelvaran-replay --seed 1 --quiet
Case 2 err "kelvaran-replay: option --seed $seeds, not 'abc'" kelvaran-replay --seed abc --keys "$keys"
Case 2 err "kelvaran-replay: option --seed $seeds, not '-1'" kelvaran-replay --seed -1 --keys "$keys"
Case 2 err "kelvaran-replay: option --seed $seeds, not '4294967296'" kelvaran-replay --seed 4294967296 --keys "$keys"
Case 2 err "kelvaran-replay: option --seed $seeds, not '1.5'" kelvaran-replay --seed 1.5 --keys "$keys"
Case 2 err "kelvaran-replay: option --seed needs a value N" kelvaran-replay --keys "$keys" --seed
Case 2 err "kelvaran-replay: option --keys needs a value FILE" kelvaran-replay --seed 1 --keys ""
Case 2 err "kelvaran-replay: option --keys: '$work/folder': a folder, not a file" kelvaran-replay --seed 1 --keys "$work/folder"
Case 2 err "kelvaran-replay: option --keys: '$work/none.keys': no such file" kelvaran-replay --seed 1 --keys "$work/none.keys"
Case 2 err "kelvaran-replay: option --keys: '/dev/null': not a regular file" kelvaran-replay --seed 1 --keys /dev/null
Case 2 err "kelvaran-replay: $work/bad.keys: line 2: unknown key 'Enter'" kelvaran-replay --seed 1 --keys "$work/bad.keys"
Case 2 err "kelvaran-replay: unknown option '--loud'" kelvaran-replay --seed 1 --keys "$keys" --loud
Case 0 - "" kelvaran-replay --keys "$keys" --quiet --seed 1 --sound
Case 2 err "kelvaran-replay: option --sound takes no value" kelvaran-replay --seed 1 --keys "$keys" --sound=yes
# A recording brings its seed; a key script has none.
Case 0 out "start" kelvaran-replay --keys "$work/good.kvr"
Case 0 - "" kelvaran-replay --keys "$work/good.kvr" --seed 3 --quiet
Case 2 err "kelvaran-replay: $keys: line 1: not a kelvaran recording (its first line is not '# kelvaran recording'); a key script needs --seed N" kelvaran-replay --keys "$keys"
Case 0 err "kelvaran-replay: warning: $work/cut.kvr: line 6 was cut short, as by a crash; it plays up to line 5" kelvaran-replay --keys "$work/cut.kvr" --quiet
Case 0 err "kelvaran-replay: warning: $work/old.kvr was recorded by kelvaran 0.9.0, this is $version: it may play differently" kelvaran-replay --keys "$work/old.kvr" --quiet
Case 2 err "kelvaran-replay: $work/broken.kvr: line 5: unknown key 'Enter'" kelvaran-replay --keys "$work/broken.kvr"
Case 2 err "kelvaran-replay: $work/badseed.kvr: line 3: bad seed 'x' (a whole number from 0 to 4294967295)" kelvaran-replay --keys "$work/badseed.kvr"
Case 2 err "kelvaran-replay: unexpected argument 'again'" kelvaran-replay --seed 1 --keys "$keys" again
Case 0 err "kelvaran-replay: warning: $work/french.kvr: line 4: unknown language 'fr' (ja or en); it is shown in Japanese" kelvaran-replay --keys "$work/french.kvr" --quiet

# A recording plays in the language it names; a key script, and a recording
# that names none, in the designed game's Japanese.
FaceOf() {
  (cd "$build" && timeout -k 5 "$ToolLimitSeconds" ./kelvaran-replay "$@" 2>/dev/null) |
    grep -m 1 '^KitSetFontFace'
}
for row in "DejaVu Sans|--keys|$work/english.kvr" "ＭＳ 明朝|--keys|$work/good.kvr" \
  "ＭＳ 明朝|--keys|$work/french.kvr" "ＭＳ 明朝|--seed|1|--keys|$keys"; do
  IFS='|' read -r -a fields <<<"$row"
  face=$(FaceOf "${fields[@]:1}")
  if [[ "$face" == "KitSetFontFace \"${fields[0]}\" -1" ]]; then
    echo "PASS: kelvaran-replay ${fields[*]:1}: drawn in ${fields[0]}"
  else
    echo "FAIL: kelvaran-replay ${fields[*]:1}: '$face', not drawn in ${fields[0]}"
    failures=$((failures + 1))
  fi
done

autoplayUsage="usage: kelvaran-autoplay [--seed N] [--style win|lose] [--limit FRAMES]"
limits="takes a whole number from 1 to 1000000000"
Case 0 out "$autoplayUsage" kelvaran-autoplay --help
Case 0 out "$autoplayUsage" kelvaran-autoplay -h
Case 0 out "# kelvaran-autoplay --seed 1 --style win: 40 frames, ended in scene 0" kelvaran-autoplay --limit 40
Case 0 out "# kelvaran-autoplay --seed 7 --style lose: 2 frames, ended in scene 0" kelvaran-autoplay --style lose --seed 7 --limit 2
Case 2 err "kelvaran-autoplay: option --seed $seeds, not 'abc'" kelvaran-autoplay --seed abc
Case 2 err "kelvaran-autoplay: option --style takes win or lose, not 'draw'" kelvaran-autoplay --style draw
Case 2 err "kelvaran-autoplay: option --style takes win or lose, not 'Win'" kelvaran-autoplay --style Win
Case 2 err "kelvaran-autoplay: option --limit $limits, not '-5'" kelvaran-autoplay --limit -5
Case 2 err "kelvaran-autoplay: option --limit $limits, not '0'" kelvaran-autoplay --limit 0
Case 2 err "kelvaran-autoplay: option --limit needs a value FRAMES" kelvaran-autoplay --limit
Case 2 err "kelvaran-autoplay: unknown option '--frames'" kelvaran-autoplay --frames 5

soakUsage="usage: kelvaran-soak [--frames N] [--seeds K] [--first-seed S] [--data DIR]"
Case 0 out "$soakUsage" kelvaran-soak --help
Case 0 out "$soakUsage" kelvaran-soak -h
Case 0 out "data: the current folder" kelvaran-soak --frames 200 --seeds 2
Case 0 out "data: $build" kelvaran-soak --frames 50 --seeds 1 --first-seed 9 --data "$build"
Case 2 err "kelvaran-soak: option --frames takes a whole number from 1 to 1125899906842624, not '0'" kelvaran-soak --frames 0
Case 2 err "kelvaran-soak: option --seeds takes a whole number from 1 to 1048576, not 'x'" kelvaran-soak --seeds x
Case 2 err "kelvaran-soak: option --first-seed $seeds, not '-1'" kelvaran-soak --first-seed -1
Case 2 err "kelvaran-soak: option --data: '$work/folder': not a folder holding image/ and txt/map02.txt" kelvaran-soak --data "$work/folder"
Case 2 err "kelvaran-soak: option --data: '$work/none': not a folder holding image/ and txt/map02.txt" kelvaran-soak --data "$work/none"
Case 2 err "kelvaran-soak: option --data needs a value DIR" kelvaran-soak --data
Case 2 err "kelvaran-soak: unknown option '--seed'" kelvaran-soak --seed 1

genUsage="usage: kelvaran-gen OUTDIR"
Case 0 out "$genUsage" kelvaran-gen --help
Case 0 out "$genUsage" kelvaran-gen -h
Case 0 - "" kelvaran-gen "$work/drawn"
Case 2 err "kelvaran-gen: missing OUTDIR" kelvaran-gen
Case 2 err "kelvaran-gen: unexpected argument '$work/b'" kelvaran-gen "$work/a" "$work/b"
Case 2 err "kelvaran-gen: unknown option '--bogus'" kelvaran-gen --bogus

if [[ "$failures" -gt 0 ]]; then
  echo "tool_cli_test: $failures case(s) failed"
  exit 1
fi
echo "tool_cli_test: all cases passed"
