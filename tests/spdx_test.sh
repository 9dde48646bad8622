#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file and script the repository holds names its licence in
# its first three lines: the C++ sources and headers, the CMake files, the
# shell scripts and any other file run by its #! line, and the manual page.
#   usage: spdx_test.sh [SOURCE_FOLDER]
set -u
cd "${1:-$(dirname "$0")/..}" || exit 1
readonly Licence='SPDX-License-Identifier: GPL-3.0-or-later'

# A file that is source or script, by its name or its first line.
IsSource() {
  case "$1" in
    *.cpp | *.h | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.6.in) return 0 ;;
  esac
  [[ -x "$1" && "$(head -c 2 "$1")" == '#!' ]]
}

# The repository's own files; from a source tarball, every file but the
# builds'.
if ! files=$(git ls-files 2>/dev/null); then
  files=$(find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||')
fi
checked=0
missing=()
while IFS= read -r file; do
  [[ -f "$file" ]] && IsSource "$file" || continue
  checked=$((checked + 1))
  head -n 3 "$file" | grep -qF "$Licence" || missing+=("$file")
done <<<"$files"
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "FAIL: ${#missing[@]} of $checked source files and scripts lack '$Licence':"
  printf '    %s\n' "${missing[@]}"
  exit 1
fi
if [[ "$checked" -eq 0 ]]; then
  echo "FAIL: no source files found in $PWD"
  exit 1
fi
echo "PASS: all $checked source files and scripts carry '$Licence'"
