#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No name is private to two files of one target. The sanitizer build
# compiles each target's files in batches, so two files that each keep a
# name of their own (in an unnamed namespace, or static) clash as soon as
# they share a batch; which files share one shifts as files come and go.
# This holds the rule whatever the batches: every name defined at
# namespace scope in an unnamed namespace or as static, and every macro a
# source file defines, is looked for in the target's other files. An alias
# given the very same line in two files (using Lines = ...;) is no clash.
# It reads the sources as clang-format lays them out: a declaration starts
# at the line's first column, and whatever belongs to it is indented.
#   usage: private_names_test.sh TARGET_SOURCES
# TARGET_SOURCES is the build's list of "TARGET FILE" lines, one per C++
# source file of a target. Prints one PASS or FAIL line.
set -u

if [[ $# -ne 1 || ! -s "$1" ]]; then
  echo "FAIL: no list of the targets' sources at '${1:-}'"
  exit 1
fi

# "TARGET<TAB>FILE<TAB>NAME<TAB>LINE" for each private name of each file.
PrivateNames() {
  local target file
  while read -r target file; do
    [[ -f "$file" ]] || { printf '%s\t%s\t-\tmissing\n' "$target" "$file"; continue; }
    awk -v target="$target" '
      # The last identifier in text, template arguments left out.
      function LastName(text,   count, parts, i) {
        while (gsub(/<[^<>]*>/, "", text)) {}
        count = split(text, parts, /[^A-Za-z0-9_]+/)
        for (i = count; i >= 1; i--) if (parts[i] != "") return parts[i]
        return ""
      }
      function Found(name) {
        if (name != "" && name != "operator") printf "%s\t%s\t%s\t%s\n", target, FILENAME, name, $0
      }
      {
        line = $0
        if (rawEnd != "") { if (index(line, rawEnd) > 0) rawEnd = ""; next }
        if (inComment) { if (index(line, "*/") > 0) inComment = 0; next }
        # A raw string that goes on past its line: its lines are no code.
        if (match(line, /R"[^(]*\(/)) {
          closing = ")" substr(line, RSTART + 2, RLENGTH - 3) "\""
          if (index(substr(line, RSTART + RLENGTH), closing) == 0) rawEnd = closing
        }
        if (line ~ /^\/\*/ && index(line, "*/") == 0) { inComment = 1; next }
        if (line ~ /^namespace *\{/) { unnamed[++depth] = 1; next }
        if (line ~ /^namespace [A-Za-z_:][A-Za-z0-9_:]* *\{/) { unnamed[++depth] = 0; next }
        if (line ~ /^\}  \/\/ namespace/) { if (depth > 0) depth--; next }
        if (line ~ /^#define [A-Za-z_]/) { Found(LastName(substr(line, 9, match(substr(line, 9), /[^A-Za-z0-9_]|$/) - 1))); next }
        if (line !~ /^[A-Za-z_]/) next
        if (!((depth > 0 && unnamed[depth]) || line ~ /^static /)) next
        if (line ~ /^(TEST|TYPED_TEST|INSTANTIATE_|template|using namespace|extern|static_assert)/) next
        sub(/^static /, "", line)
        if (match(line, /^((inline|constexpr|const) )*(struct|class|union|enum( class| struct)?) [A-Za-z_][A-Za-z0-9_]*/)) {
          Found(LastName(substr(line, RSTART, RLENGTH)))
          next
        }
        if (match(line, /^(using|namespace) [A-Za-z_][A-Za-z0-9_]* *=/)) {
          Found(LastName(substr(line, RSTART, RLENGTH - 1)))
          next
        }
        # A function or a variable: the name before its first (, =, {, [ or ;.
        while (gsub(/<[^<>]*>/, "", line)) {}
        if (match(line, /[(={\[;]/)) Found(LastName(substr(line, 1, RSTART - 1)))
      }' "$file"
  done
}

clashes=$(PrivateNames <"$1" | LC_ALL=C sort -t $'\t' -k1,1 -k3,3 -k2,2 | awk -F '\t' '
  $3 == "-" { print "    " $2 ": missing"; next }
  {
    key = $1 "\t" $3
    if (key == last) {
      # The same alias, or a second definition in one file, is no clash.
      alias = $4 ~ /^(using|namespace) / && $4 == lastLine
      if ($2 != lastFile && !alias) print "    " $1 ": " $3 " in " lastFile " and " $2
    }
    last = key; lastFile = $2; lastLine = $4
  }')
files=$(wc -l <"$1")
if [[ -n "$clashes" ]]; then
  echo "FAIL: names private to two files of one target, which clash when they share a batch:"
  echo "$clashes"
  exit 1
fi
echo "PASS: no name private to two files of one target, among $files files"
