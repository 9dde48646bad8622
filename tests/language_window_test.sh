#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a real X window under Xvfb, in the desktop's language:
#  1. LANG=en_US.UTF-8, a locale this machine need never have generated:
#     the kit's trace (KELVARAN_KIT_TRACE) of the title, soldier 1's panel
#     and its menu holds English words and not one Japanese character;
#  2. LANG=C.UTF-8: the designed game's Japanese;
#  3. --lang over language= in the settings over the desktop, and a bad
#     setting warned about;
#  4. the English game's recording names its language, and is watched in
#     English on a Japanese desktop.
# Screenshots of the menus are kept in the work folder with KEEP_WORK=1.
#   usage: language_window_test.sh BINARY DATA_DIR
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

readonly QuitWaitSeconds=5
readonly GameLimitSeconds=60

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool timeout import
work=$(mktemp -d "${TMPDIR:-/tmp}/language_window_test.XXXXXX")
StartXServer
recordings="$XDG_DATA_HOME/kelvaran/recordings"
settings="$XDG_CONFIG_HOME/kelvaran/settings.ini"

ShowLog() { sed 's/^/    | /' "$work/$1.log" | tail -n 20; }

# NAME LANG, then the game's arguments: the game with that desktop language
# alone, and its kit's trace in $work/NAME.trace.
StartGame() {
  local name=$1 lang=$2
  shift 2
  (cd "$data" && exec env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" \
    KELVARAN_KIT_TRACE="$work/$name.trace" timeout -k 2 "$GameLimitSeconds" "$binary" "$@") \
    >"$work/$name.log" 2>&1 &
  gamePid=$!
}

Quit() {
  Press Escape
  WaitForExit "$QuitWaitSeconds" || Fail "$1: still running ${QuitWaitSeconds} s after Escape"
  StopGame
}

# Lines holding a character of the Japanese scripts: kana, ideographs, and
# full-width forms, whose UTF-8 lead bytes are E3 to E9 and EF.
JapaneseLines() { LC_ALL=C grep -c $'[\xe3-\xe9\xef]' "$1"; }

# Every line given is in the file, whole.
HasLines() {
  local file=$1 line missing=""
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$file" || missing+=" [$line]"
  done
  echo "$missing"
}

# NAME LANG WORD: the title, then the cursor on soldier 1, whose panel
# shows, then Z for its menu, seen in the trace by WORD, and a screenshot.
PlayToTheMenu() {
  local name=$1 lang=$2 word=$3
  shift 3
  StartGame "$name" "$lang" "$@"
  AwaitWindow "$name" || return 1
  Press z Right Right Down z
  if ! AwaitLine "$work/$name.trace" 5 "^KitDrawTextF .*\"$word\""; then
    Fail "$name: no menu drawn with '$word'"
    ShowLog "$name"
    StopGame
    return 1
  fi
  timeout 10 import -window "$window" "$work/$name.png" 2>/dev/null
  Quit "$name"
}

# --- 1. English, from a locale never generated here. ---
if locale -a 2>/dev/null | grep -qix 'en_US.utf-\?8'; then
  echo "NOTE: en_US.UTF-8 is generated on this machine; the game does not ask for it anyway"
fi
if PlayToTheMenu english en_US.UTF-8 Attack; then
  missing=$(HasLines "$work/english.trace" 'KitSetFontFace "DejaVu Sans" -1' \
    'KitLoadImage image/title_en.png' 'KitDrawTextF 170 130 "Move" 255,255,255' \
    'KitDrawTextF 170 160 "Attack" 255,255,255' 'KitDrawTextF 170 190 "Wait" 255,255,255' \
    'KitDrawTextF 40 370 "Swordsman" 255,255,255' 'KitDrawTextF 60 395 "HP 55/55" 255,255,255')
  if [[ -z "$missing" ]]; then
    Pass "LANG=en_US.UTF-8: the title, soldier 1's panel and its menu in English, in DejaVu Sans"
  else
    Fail "LANG=en_US.UTF-8: the trace lacks$missing"
  fi
  japanese=$(JapaneseLines "$work/english.trace")
  if [[ "$japanese" -eq 0 ]]; then
    Pass "LANG=en_US.UTF-8: not one Japanese character in $(grep -c . "$work/english.trace") traced calls"
  else
    Fail "LANG=en_US.UTF-8: $japanese traced calls hold Japanese"
    LC_ALL=C grep -m 3 $'[\xe3-\xe9\xef]' "$work/english.trace" | sed 's/^/    | /'
  fi
fi

# --- 2. The C locale: the designed game. ---
if PlayToTheMenu japanese C.UTF-8 攻撃; then
  missing=$(HasLines "$work/japanese.trace" 'KitSetFontFace "ＭＳ 明朝" -1' \
    'KitLoadImage image/title.png' 'KitDrawTextF 170 130 "移動" 255,255,255' \
    'KitDrawTextF 170 160 "攻撃" 255,255,255' 'KitDrawTextF 170 190 "待機" 255,255,255' \
    'KitDrawTextF 40 370 "剣士" 255,255,255')
  if [[ -z "$missing" ]]; then
    Pass "LANG=C.UTF-8: the designed game's Japanese, in ＭＳ 明朝"
  else
    Fail "LANG=C.UTF-8: the trace lacks$missing"
  fi
fi

# --- 3. The option, the setting, the desktop. ---
# NAME LANG FACE, then the game's arguments: the face the game loads.
CheckFace() {
  local name=$1 lang=$2 face=$3 label=$4
  shift 4
  StartGame "$name" "$lang" "$@"
  AwaitWindow "$name" || return
  if AwaitLine "$work/$name.trace" 5 "^KitSetFontFace \"$face\" -1$"; then
    Pass "$label: drawn in $face"
  else
    Fail "$label: not drawn in $face: $(grep -m 1 '^KitSetFontFace' "$work/$name.trace")"
  fi
  Quit "$name"
}
mkdir -p "$(dirname "$settings")"
CheckFace option_ja en_US.UTF-8 "ＭＳ 明朝" "--lang ja on an English desktop" --lang ja
printf 'language=en\n' >"$settings"
CheckFace setting_en C.UTF-8 "DejaVu Sans" "language=en on a Japanese desktop"
CheckFace option_over_setting C.UTF-8 "ＭＳ 明朝" "--lang ja over language=en" --lang ja
printf 'language=fr\n' >"$settings"
CheckFace bad_setting en_US.UTF-8 "DejaVu Sans" "language=fr on an English desktop"
if grep -qxF "kelvaran: warning: $settings:1: language takes ja or en, not 'fr'" \
  "$work/bad_setting.log"; then
  Pass "language=fr: one warning naming the line"
else
  Fail "language=fr: no warning naming the line"
  ShowLog bad_setting
fi
rm -f "$settings"

# --- 4. The English game's recording, watched on a Japanese desktop. ---
recording=$(grep -l '^# language en$' "$recordings"/*.kvr 2>/dev/null | head -n 1)
if [[ -z "$recording" ]]; then
  Fail "no recording names English: $(ls "$recordings" 2>/dev/null | wc -l) recordings"
else
  Pass "the English game's recording names its language"
  StartGame watch C.UTF-8 --watch "$recording"
  if AwaitWindow watch; then
    missing=""
    for line in 'KitSetWindowTitle "Kelvaran — replay"' 'KitSetOverlay "Replay"' \
      'KitSetFontFace "DejaVu Sans" -1'; do
      AwaitLine "$work/watch.trace" 5 "^$line$" || missing+=" [$line]"
    done
    if [[ -z "$missing" ]]; then
      Pass "--watch on a Japanese desktop shows the English game in English"
    else
      Fail "--watch: the trace lacks$missing"
    fi
    Quit watch
  fi
fi

exit $((failures > 0))
