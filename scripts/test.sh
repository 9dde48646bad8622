#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: every window
# check on the game as released, which is then installed as a player
# would; the suite, window checks aside, under AddressSanitizer and UBSan;
# the leak check; a short soak in each build; and the fuzz targets.
# docs/testing.md says what each covers.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the window checks, the install, the leak check and the soak run, of
# the released build.
readonly WindowTargets=(kelvaran game_data kelvaran-replay kelvaran-soak kelvaran_window_frames
  kelvaran_slow_mixer kelvaran_slow_dri)
# The fuzz targets and the inputs each gets: NAME=RUNS runs
# fuzz/NAME_fuzz.cpp (docs/testing.md, Fuzzing).
readonly FuzzRuns=(
  map_file=40000
  settings=40000
  recording=40000
  command_line=40000
)

startedAt=$SECONDS
# Says which step begins, and when since the start.
Step() {
  local at=$((SECONDS - startedAt))
  printf '== %d:%02d %s\n' $((at / 60)) $((at % 60)) "$1"
}

Step "installing what the builds need"
scripts/install-deps.sh
# The game records every run; the tests' runs go to a scratch folder, never
# into the tester's home.
XDG_DATA_HOME="$(mktemp -d "${TMPDIR:-/tmp}/kelvaran_test_data.XXXXXX")"
export XDG_DATA_HOME
jobs="$(nproc)"
# An empty compiler cache, as on a fresh machine, only slows a build that
# fills it; one a developer's builds have filled saves most of the work.
if [ "$(ccache --print-stats 2> /dev/null | awk '$1 == "files_in_cache" { print $2 }')" = 0 ]; then
  export CCACHE_DISABLE=1
fi
# Line tables are all a test build needs for its stack traces, and they
# build faster than full debug information.
debugFlags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKELVARAN_TESTS=ON -DKELVARAN_WERROR=ON)

# Work running in the background has a process group of its own (setsid
# execs the command, so $! is still the job and wait still gives its
# status), and on any way out the whole group is stopped: the test
# scripts' own clean-ups stop their games and X servers on TERM, and what
# is still there a few seconds later is killed.
background=()
Background() {
  setsid "$@" &
  started=$!
  background+=("$started")
}
StopBackground() {
  local pid left
  for pid in "${background[@]}"; do
    kill -TERM -- -"$pid" 2> /dev/null || true
  done
  for _ in $(seq 50); do
    left=""
    for pid in "${background[@]}"; do
      left+=$(ps -o stat= -s "$pid" | grep -v '^Z' || true)
    done
    [ -z "$left" ] && break
    sleep 0.2
  done
  for pid in "${background[@]}"; do
    kill -KILL -- -"$pid" 2> /dev/null || true
  done
}
# An install is waited for on any way out, never stopped: a stopped one
# can leave dpkg half done.
installing=""
trap '{ [ -z "$installing" ] || wait "$installing"; } 2> /dev/null || true
  StopBackground; rm -rf "$XDG_DATA_HOME"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits for a background job; on failure shows its log and stops here.
Collect() {
  local pid=$1 log=$2 what=$3 status=0
  wait "$pid" || status=$?
  cat "$log"
  [ "$status" -eq 0 ] || { echo "$what failed" >&2; exit 1; }
}

# What the tests alone need (X servers, clang, valgrind...) installs while
# the first build compiles.
mkdir -p build
setsid scripts/install-deps.sh --test > build/install-deps.log 2>&1 &
installing=$!

# Two builds. The game as released (build/package: Release, for /usr)
# runs every window check, is installed as a player would install it, and
# is soaked; the whole suite runs under AddressSanitizer and UBSan
# (build/asan, a Debug build), which catch all that a plain Debug build
# would and more. docs/testing.md says what each covers.
Step "building the game as released, with what its window checks run"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKELVARAN_TESTS=ON -DKELVARAN_WERROR=ON > /dev/null
cmake --build build/package -j"$jobs" --target "${WindowTargets[@]}"

Step "installing what the tests need"
Collect "$installing" build/install-deps.log "scripts/install-deps.sh --test"
installing=""

# The window checks spend most of their time waiting on their X servers,
# so they run side by side, hence the slots beyond the cores, while the
# sanitizer suite compiles at a lower priority; their report follows it.
# More at once and a game can wait long for its window on a busy machine.
# Beside them the game and its package are installed as a player would,
# which waits on windows and packaging tools as much.
Step "the window checks and the install as a player would, beside the sanitizer build"
Background ctest --test-dir build/package --output-on-failure -j$((jobs + 2)) --label-regex window \
  > build/package/ctest.log 2>&1
windowChecks=$started
Background tests/install_test.sh build/package > build/package/install_test.log 2>&1
installTest=$started

Step "building the sanitizer suite"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# clang builds it in half the time GCC takes, and with the fuzz targets
# it is a second compiler's warnings on the whole tree. The game's files
# are built one by one in the released build, as a player builds them;
# here they and the tests are built in batches of up to sixteen, which
# takes over a third less (private_names_test keeps them from clashing).
CC=clang CXX=clang++ cmake -S . -B build/asan "${debugFlags[@]}" -DKELVARAN_SANITIZE=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 > /dev/null
nice -n 10 cmake --build build/asan -j"$jobs"

# The fuzz targets the sanitizer build made run at a lower priority, on
# what the window checks and then the suite leave of the cores.
Background nice -n 10 scripts/fuzz.sh --built build/asan "${FuzzRuns[@]}" > build/fuzz.log 2>&1
fuzzer=$started

# Leak-free shut-down, as soon as the sanitizer build is there: whole
# battles under LeakSanitizer, the real game under valgrind and
# LeakSanitizer, the latter the sanitized real-window run. It has no clock
# to keep, so it runs at a lower priority, on what the window checks leave
# idle while they wait on their windows; its report follows the suite's.
Background nice -n 10 tests/leak_check.sh build/asan build/package > build/asan/leak_check.log 2>&1
leakCheck=$started

Step "the window checks' report"
Collect "$windowChecks" build/package/ctest.log "the window checks in build/package"
Step "the install's report"
Collect "$installTest" build/package/install_test.log "tests/install_test.sh build/package"

# The suite under AddressSanitizer and UBSan; any report fails it. The
# window checks ran above, in the released game: under the sanitizers
# they would run the same game code at a fifth of the speed, code that
# the kit tests here and the leak check's game in a window run sanitized.
# LeakSanitizer cannot name the frames of Mesa's OpenGL driver, unloaded
# before it looks, so whatever draws here draws in software;
# tests/leak_check.sh runs the OpenGL path under valgrind.
Step "the sanitizer suite, window checks aside, beside the leak check"
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" --label-exclude window

# A short soak in each build at once: random keys across seeds, the
# field's rules every frame; memory must stay flat in the released game.
Step "a short soak in each build"
Background build/package/kelvaran-soak --data build/package --frames 100000 --seeds 4 \
  > build/package/soak.log 2>&1
plainSoak=$started
Background build/asan/kelvaran-soak --data build/asan --frames 100000 --seeds 4 --first-seed 101 \
  > build/asan/soak.log 2>&1
asanSoak=$started
Collect "$plainSoak" build/package/soak.log "kelvaran-soak in build/package"
Collect "$asanSoak" build/asan/soak.log "kelvaran-soak in build/asan"

Step "the leak check's report"
Collect "$leakCheck" build/asan/leak_check.log "tests/leak_check.sh"

Step "the fuzz targets' report"
Collect "$fuzzer" build/fuzz.log "scripts/fuzz.sh"
trap - EXIT
rm -rf "$XDG_DATA_HOME"
Step "every test passed"
