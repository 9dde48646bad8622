#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
# The game records every run; the tests' runs go to a scratch folder, never
# into the tester's home.
XDG_DATA_HOME="$(mktemp -d "${TMPDIR:-/tmp}/kelvaran_test_data.XXXXXX")"
export XDG_DATA_HOME
jobs="$(nproc)"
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
trap 'StopBackground; rm -rf "$XDG_DATA_HOME"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# 150,000 runs of the map file reader under the fuzzer, a little more
# than a minute of one core gives, at a lower priority beside everything
# else; a crash leaves its input in build/fuzz/artifacts/. New inputs go
# to build/fuzz/corpus, never to the checked-in seeds.
CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz > /dev/null
cmake --build build/fuzz -j"$jobs" > /dev/null
mkdir -p build/fuzz/corpus build/fuzz/artifacts
Background nice -n 10 build/fuzz/map_file_fuzz -runs=150000 -max_total_time=900 -timeout=10 \
  -max_len=8192 -dict=fuzz/map_file.dict -artifact_prefix=build/fuzz/artifacts/ \
  -print_final_stats=1 build/fuzz/corpus tests/fuzz_corpus/map > build/fuzz/last_run.log 2>&1
fuzzer=$started

cmake -S . -B build/test "${debugFlags[@]}" > /dev/null
cmake --build build/test -j"$jobs"
# Most of the suite's time goes to the window checks waiting on their X
# servers, so it runs while the next two builds compile at a lower
# priority; its report follows them. The window checks run side by side,
# hence the slots beyond the cores.
testSlots=$((jobs + 4))
Background ctest --test-dir build/test --output-on-failure -j"$testSlots" > build/test/ctest.log 2>&1
plainSuite=$started

# Installed as a player would: cmake --install and the .deb, from a release
# build of the game and its data alone.
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
nice -n 10 cmake --build build/package -j"$jobs" --target kelvaran game_data
tests/install_test.sh build/package

# The same suite under AddressSanitizer and UBSan; any report fails it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan "${debugFlags[@]}" -DKELVARAN_SANITIZE=ON > /dev/null
nice -n 10 cmake --build build/asan -j"$jobs"

plainStatus=0
wait "$plainSuite" || plainStatus=1
cat build/test/ctest.log
[ "$plainStatus" -eq 0 ] || { echo "the test suite failed in build/test" >&2; exit 1; }

# Leak-free shut-down, beside the sanitizer suite: whole battles under
# LeakSanitizer, the real game under valgrind and LeakSanitizer. Its
# report follows the suite's. It runs at a lower priority: the suite's
# window checks need the game to keep up sixty frames a second, and the
# leak check has no clock to keep.
Background nice -n 10 tests/leak_check.sh build/asan build/test > build/asan/leak_check.log 2>&1
leakCheck=$started

# LeakSanitizer cannot name the frames of Mesa's OpenGL driver, unloaded
# before it looks, so the window test draws with SDL's software renderer
# here; tests/leak_check.sh runs the OpenGL path under valgrind. Its X
# servers are stopped with it on any way out, hence a group of its own.
Background env LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  ctest --test-dir build/asan --output-on-failure -j"$testSlots"
wait "$started"

# A short soak in each build at once: random keys across seeds, the
# field's rules every frame; memory must stay flat in the plain build.
Background build/test/kelvaran-soak --data build/test --frames 100000 --seeds 4 \
  > build/test/soak.log 2>&1
plainSoak=$started
Background build/asan/kelvaran-soak --data build/asan --frames 100000 --seeds 4 --first-seed 101 \
  > build/asan/soak.log 2>&1
asanSoak=$started
soakStatus=0
wait "$plainSoak" || soakStatus=1
wait "$asanSoak" || soakStatus=1
cat build/test/soak.log build/asan/soak.log
[ "$soakStatus" -eq 0 ] || { echo "kelvaran-soak failed" >&2; exit 1; }

leakStatus=0
wait "$leakCheck" || leakStatus=1
cat build/asan/leak_check.log
[ "$leakStatus" -eq 0 ] || { echo "tests/leak_check.sh failed" >&2; exit 1; }

fuzzStatus=0
wait "$fuzzer" || fuzzStatus=$?
trap - EXIT
rm -rf "$XDG_DATA_HOME"
grep -E "DONE|^Done|^stat::" build/fuzz/last_run.log || true
if [ "$fuzzStatus" -ne 0 ]; then
  tail -n 60 build/fuzz/last_run.log
  echo "map_file_fuzz failed; the input is in build/fuzz/artifacts/" >&2
  exit 1
fi
