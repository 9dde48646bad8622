#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the built game in a real X window under Xvfb, with xdotool keys, and
# listens to it through SDL's disk audio driver, which writes what the game
# plays to a file (44100 Hz, one channel, 16-bit):
#  1. the cursor moved: a sound for each step;
#  2. --mute: silence, the music too;
#  3. M: the sound goes, and the settings file keeps it off;
#  4. an audio driver that cannot open: the game plays, says nothing unless
#     --verbose, and exits 0;
#  5. a device that never opens: the game does not wait for it;
#  6. an SDL_mixer that takes 3 s to load: the frame loop never waits on it.
#   usage: sound_window_test.sh BINARY DATA_DIR
# Prints one PASS/FAIL line per check; exits non-zero if any check fails.
set -u

readonly QuitWaitSeconds=5
# Hard cap on any one game run, so nothing outlives a hung check.
readonly GameLimitSeconds=60
readonly SampleRate=44100
# A 10 ms block is heard when its loudest sample passes 1% of full scale.
readonly HeardSample=328

source "$(dirname "$0")/x_session.sh"

ReadGameArguments -- "$@"
RequireTools Xvfb xdotool timeout od awk mkfifo

work=$(mktemp -d "${TMPDIR:-/tmp}/sound_window_test.XXXXXX")
StartXServer
settings="$XDG_CONFIG_HOME/kelvaran/settings.ini"

ShowLog() {
  sed 's/^/    | /' "$work/$1.log" | tail -n 20
}

# Starts the game from the data folder: NAME, then its arguments; the
# environment carries the audio driver.
StartGame() {
  local name=$1
  shift
  (cd "$data" && exec timeout -k 2 "$GameLimitSeconds" "$binary" "$@") >"$work/$name.log" 2>&1 &
  gamePid=$!
}

# The game's window, focused, in $window; false, with a FAIL line, when none came.
# Presses each key briefly, with a pause after each.
Press() {
  local key
  for key in "$@"; do
    xdotool keydown "$key" sleep 0.1 keyup "$key"
    sleep 0.4
  done
}

# Escape, then the game must end with status 0.
Quit() {
  Press Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "$1: still running ${QuitWaitSeconds} s after Escape"
    ShowLog "$1"
    StopGame
    return 1
  elif [[ "$status" -ne 0 ]]; then
    Fail "$1: exited with status $status, not 0"
    ShowLog "$1"
    return 1
  fi
}

# What a disk-driver file holds, in 10 ms blocks: "SECONDS BURSTS FIRST
# LAST LOUDEST": its length, the runs of heard blocks parted by at least
# 50 ms of quiet, the first and last heard block's start in seconds (-1
# for none), and the loudest sample.
Listen() {
  od -An -v -td2 -w2 "$1" | awk -v rate="$SampleRate" -v heard="$HeardSample" '
    { v = $1 < 0 ? -$1 : $1; if (v > block) block = v; if (v > loudest) loudest = v
      if (++n % (rate / 100) == 0) { Block(); block = 0 } }
    function Block() {
      if (block > heard) {
        if (first < 0) first = blocks / 100
        if (blocks - last > 5 || bursts == 0) bursts++
        last = blocks; lastHeard = blocks / 100
      }
      blocks++
    }
    BEGIN { first = -1; last = -100; lastHeard = -1 }
    END { printf "%.2f %d %.2f %.2f %d\n", n / rate, bursts, first, lastHeard, loudest }'
}

# --- 1. A cursor move gives sound: the confirm of the title, then a step
# for each press of an arrow. The music is set silent to hear them apart.
mkdir -p "$(dirname "$settings")"
printf 'sound_volume=100\nmusic_volume=0\n' >"$settings"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/steps.raw" StartGame steps
if AwaitWindow steps; then
  sleep 1
  Press z
  sleep 0.6
  Press Right Right Down
  sleep 0.6
  if Quit steps; then
    read -r seconds bursts first last loudest < <(Listen "$work/steps.raw")
    if [[ "$bursts" -eq 4 ]]; then
      Pass "the title's confirm and three cursor steps are heard, apart: $bursts sounds in $seconds s, the loudest $loudest"
    else
      Fail "$bursts sounds heard in $seconds s of the disk file, not 4 (the confirm, three steps)"
    fi
  fi
fi
StopGame

# --- 2. --mute: the same keys, and the music at its usual volume, silent.
rm -f "$settings"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/muted.raw" StartGame muted --mute
if AwaitWindow muted; then
  sleep 1
  Press z Right Right Down
  sleep 0.5
  if Quit muted; then
    read -r seconds bursts first last loudest < <(Listen "$work/muted.raw")
    if awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }' && [[ "$loudest" -eq 0 ]]; then
      Pass "--mute: $seconds s of the device's output, every sample silent"
    else
      Fail "--mute: $seconds s of output, its loudest sample $loudest, not silence"
    fi
    if [[ ! -e "$settings" ]] || ! grep -q '^mute=' "$settings"; then
      Pass "--mute is for this run: the settings file does not keep it"
    else
      Fail "--mute was written to the settings: $(grep '^mute=' "$settings")"
    fi
  fi
fi
StopGame

# --- 3. M: the music plays, then stops at once, and the file keeps it off.
rm -f "$settings"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/m.raw" StartGame m
if AwaitWindow m; then
  sleep 1.5
  Press m
  sleep 1.5
  if Quit m; then
    read -r seconds bursts first last loudest < <(Listen "$work/m.raw")
    # The key pressed about 1.5 s in: heard before, and from 2.5 s on silent
    # (the file runs from the device's start, which is before the window's).
    if awk -v f="$first" -v l="$last" -v s="$seconds" \
      'BEGIN { exit !(f >= 0 && f < 1.5 && l < s - 1) }'; then
      Pass "M: the title's theme heard from $first s, silent after $last s of $seconds"
    else
      Fail "M: sound heard from $first s to $last s of $seconds, not stopped by M"
    fi
    if grep -qx 'mute=yes' "$settings" 2>/dev/null; then
      Pass "M: the settings file keeps the sound off (mute=yes)"
    else
      Fail "M: the settings file does not say mute=yes"
    fi
  fi
fi
StopGame

# --- 4. No device: ALSA with a device that does not exist, which makes its
# library complain on standard error unless told not to.
rm -f "$settings"
for verbose in "" --verbose; do
  label="no device${verbose:+, $verbose}"
  SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device StartGame nodevice ${verbose:+"$verbose"}
  if AwaitWindow nodevice; then
    Press z Right
    if Quit nodevice; then
      said=$(grep -v -e '^kelvaran: renderer ' -e '^error: XDG_RUNTIME_DIR' "$work/nodevice.log")
      if [[ -z "$verbose" && -z "$said" ]]; then
        Pass "$label: played, exited 0, and said nothing"
      elif [[ -n "$verbose" && $(wc -l <<<"$said") -eq 1 &&
        "$said" == "kelvaran: no sound: "*"; the game plays silently" ]]; then
        Pass "$label: played, exited 0, and said one line: $said"
      else
        Fail "$label: the game said: ${said//$'\n'/ | }"
      fi
    fi
  fi
  StopGame
done

# --- 5. A device that never opens (a pipe no one reads): the game gives up
# on it after the kit's bound, plays, and ends at once on Escape.
mkfifo "$work/stuck.raw"
started=$(date +%s%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/stuck.raw" KELVARAN_FRAME_LOG="$work/stuck.frames" \
  StartGame stuck --verbose
if AwaitWindow stuck; then
  Press z Right
  if Quit stuck; then
    firstFrame=$(awk '!/^#/ { print $1; exit }' "$work/stuck.frames" 2>/dev/null)
    waited=$(awk -v a="$started" -v b="${firstFrame:-0}" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')
    # The pipe is never read, so any frame at all shows the game gave up on
    # the device; the time is reported, not judged, since a loaded machine
    # stretches it.
    if grep -q '^kelvaran: no sound: the sound device did not open within 1000 ms' \
      "$work/stuck.log" && [[ -n "$firstFrame" ]]; then
      Pass "a device that never opens: the first frame $waited s after the start, silent, status 0"
    else
      Fail "a device that never opens: the first frame after ${waited} s; the game said: $(head -n 3 "$work/stuck.log")"
    fi
  fi
fi
StopGame

# --- 6. An SDL_mixer whose library takes 3 s to load (its constructor
# sleeps, holding the lock every other load waits on): loaded before the
# frame loop, so that no frame waits longer than the sound device's bound.
slowMixer="$data/slow_mixer"
if [[ ! -f "$slowMixer/libSDL2_mixer-2.0.so.0" ]]; then
  Fail "a slow SDL_mixer: $slowMixer/libSDL2_mixer-2.0.so.0 is not built"
else
  SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH="$slowMixer${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    KELVARAN_FRAME_LOG="$work/slow.frames" StartGame slow --verbose
  if AwaitWindow slow; then
    Press z Right
    if Quit slow; then
      longest=$(awk '!/^#/ { if (last) { gap = ($1 - last) / 1e6; if (gap > most) most = gap }
        last = $1 } END { printf "%d", most }' "$work/slow.frames" 2>/dev/null)
      if [[ -n "$longest" && "$longest" -le 1000 ]] &&
        grep -q '^kelvaran: no sound: libSDL2_mixer-2.0.so.0 has no Mix_OpenAudioDevice' \
          "$work/slow.log"; then
        Pass "a slow SDL_mixer: loaded before the frame loop, frames at most $longest ms apart"
      else
        Fail "a slow SDL_mixer: frames up to ${longest:-?} ms apart; the game said: $(head -n 3 "$work/slow.log")"
      fi
    fi
  fi
  StopGame
fi

if [[ "$failures" -gt 0 ]]; then
  echo "sound_window_test: $failures check(s) failed"
  exit 1
fi
echo "sound_window_test: all checks passed"
