#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang in build/fuzz, then runs the ones
# named, one after another, each for a set number of inputs:
#   scripts/fuzz.sh [--built DIR] NAME=RUNS...
#                                       e.g. scripts/fuzz.sh map_file=2000000
# With --built, the targets are those a clang build of the whole game
# already made in DIR, and nothing is built.
# NAME is fuzz/NAME_fuzz.cpp; its seeds are tests/fuzz_corpus/NAME/ and its
# dictionary fuzz/NAME.dict, if there is one. New inputs go to
# build/fuzz/corpus/NAME, never to the checked-in seeds; a crash leaves
# its input in build/fuzz/artifacts/NAME/. Each run's output goes to
# build/fuzz/NAME.log and its closing figures here. Exits non-zero if any
# target failed, after running them all.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

built=build/fuzz
prebuilt=""
if [ "${1:-}" = --built ]; then
  built=${2:-}
  prebuilt=yes
  shift 2 || shift
fi
if [ $# -eq 0 ] || [ -z "$built" ]; then
  echo "usage: $0 [--built DIR] NAME=RUNS..." >&2
  exit 2
fi
# An input is a hang only if it takes this long: a big map alone can take
# seconds on a machine busy with builds, and this runs at a low priority.
readonly HangSeconds=120
# Whatever the runs, no target goes on longer than this.
readonly MostSeconds=1200

# libFuzzer comes with clang only.
mkdir -p build/fuzz
if [ -z "$prebuilt" ] && ! { CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz &&
  cmake --build build/fuzz -j"$(nproc)"; } > build/fuzz-build.log 2>&1; then
  tail -n 40 build/fuzz-build.log
  echo "fuzz: the targets did not build" >&2
  exit 1
fi

failed=()
for target in "$@"; do
  name=${target%%=*}
  runs=${target#*=}
  binary=$built/${name}_fuzz
  if [[ "$name" == "$target" || ! "$runs" =~ ^[0-9]+$ || ! -x "$binary" ||
    ! -d tests/fuzz_corpus/$name ]]; then
    echo "fuzz: $target: not NAME=RUNS with $binary built and tests/fuzz_corpus/$name/ there" >&2
    failed+=("$name")
    continue
  fi
  dictionary=()
  [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
  mkdir -p "build/fuzz/corpus/$name" "build/fuzz/artifacts/$name"
  log=build/fuzz/$name.log
  "$binary" -runs="$runs" -max_total_time="$MostSeconds" -timeout="$HangSeconds" -max_len=8192 \
    "${dictionary[@]}" -artifact_prefix="build/fuzz/artifacts/$name/" -print_final_stats=1 \
    "build/fuzz/corpus/$name" "tests/fuzz_corpus/$name" >"$log" 2>&1
  status=$?
  echo "fuzz: $name: $(grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" |
    tr '\n' ' ')"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz: $name failed (status $status); the input is in build/fuzz/artifacts/$name/" >&2
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ]
