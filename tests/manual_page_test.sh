#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the manual page as it is installed, gzipped, against the game:
#  1. its sections, and man rendering it without a warning at 80 columns,
#     in a UTF-8 locale (as lintian reads it) and in plain C;
#  2. the options: every one --help prints has its entry under OPTIONS,
#     spelt the same with its value's name, and the page lists no other;
#  3. every KELVARAN_ variable the game's sources name is under
#     ENVIRONMENT;
#  4. the gzip file holds no name and no time, so builds are reproducible.
#   usage: manual_page_test.sh BINARY PAGE SOURCE_DIR
# PAGE is the built kelvaran.6.gz. Prints one PASS/FAIL line per check.
set -u

source "$(dirname "$0")/x_session.sh"

readonly Sections=(NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO")
# The folders the game is built from; tools and tests have variables of
# their own.
readonly GameFolders=(platform core map units turn shell)

if [[ $# -ne 3 ]]; then
  echo "usage: $0 BINARY PAGE SOURCE_DIR" >&2
  exit 2
fi
binary=$1
page=$2
source=$3
if [[ ! -x "$binary" || ! -f "$page" || ! -d "$source/shell" ]]; then
  echo "FAIL: no game at $1, no page at $2, or no sources in $3"
  exit 1
fi
RequireTools man gzip od
work=$(mktemp -d "${TMPDIR:-/tmp}/manual_page_test.XXXXXX")
gzip -dc "$page" >"$work/page.6"

# Renders a page file as a reader sees it: man's plain text, its warnings
# on standard error.
Render() {
  LC_ALL=$1 MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$2"
}

# The lines of the rendered SECTION, its heading left out.
RenderedSection() {
  awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' "$work/page.txt"
}

# --- 1. Sections and warnings. ---
for locale in C.UTF-8 C; do
  Render "$locale" "$page" >"$work/page.txt" 2>"$work/warnings"
  if [[ -s "$work/page.txt" && ! -s "$work/warnings" ]]; then
    Pass "man --warnings renders the page at 80 columns in $locale without a warning"
  else
    Fail "man --warnings in $locale:"
    sed 's/^/    | /' "$work/warnings" | head -n 10
  fi
done
missing=""
for section in "${Sections[@]}"; do
  grep -qxF "$section" "$work/page.txt" || missing+=" '$section'"
done
if [[ -z "$missing" ]]; then
  Pass "the page has ${Sections[*]}"
else
  Fail "the page lacks the sections$missing"
fi

# --- 2. Options, both ways. ---
# --help: each line of an option, its spelling up to the gap before its text.
if "$binary" --help >"$work/help" 2>"$work/help.err" && [[ ! -s "$work/help.err" ]]; then
  sed -nE 's/^ +(-([^ ]| [^ ])*) {2,}[^ ].*$/\1/p' "$work/help" | LC_ALL=C sort >"$work/help.options"
else
  Fail "kelvaran --help: status not 0, or it spoke on standard error"
fi
# The page: the tag of each entry under OPTIONS, rendered by man itself, as
# a reader sees it.
{
  echo ".TH TAGS 6"
  awk '/^\.SH / { inside = ($0 == ".SH OPTIONS"); next }
       inside && tag { print ".PP"; print; tag = 0; next }
       inside && /^\.TP/ { tag = 1 }' "$work/page.6"
} >"$work/tags.6"
Render C.UTF-8 "$work/tags.6" 2>/dev/null | sed -nE 's/^ +([^ ].*[^ ]) *$/\1/p' |
  grep -v '^TAGS(6)' | LC_ALL=C sort >"$work/page.options"
if [[ -s "$work/help.options" && -s "$work/page.options" ]] &&
  diff "$work/help.options" "$work/page.options" >"$work/options.diff"; then
  Pass "the page lists exactly the $(wc -l <"$work/help.options") options --help prints:" \
    "$(paste -sd ";" "$work/help.options" | sed "s/;/; /g")"
else
  Fail "the page's options and --help's differ (< only in --help, > only in the page):"
  sed 's/^/    | /' "$work/options.diff"
fi

# --- 3. The game's own variables. ---
Render C.UTF-8 "$page" >"$work/page.txt" 2>/dev/null
RenderedSection ENVIRONMENT >"$work/environment"
variables=$(cd "$source" && grep -rhoE '"KELVARAN_[A-Z0-9_]+"' "${GameFolders[@]}" | tr -d '"' |
  LC_ALL=C sort -u)
missing=""
for variable in $variables; do
  grep -qE "^ {7}([^ ]*, )*$variable(=| |,|$)" "$work/environment" || missing+=" $variable"
done
if [[ -z "$variables" ]]; then
  Fail "no KELVARAN_ variable found in the sources under $source"
elif [[ -z "$missing" ]]; then
  Pass "ENVIRONMENT has the game's variables:" $variables
else
  Fail "ENVIRONMENT lacks$missing"
fi

# --- 4. A reproducible file. ---
# Bytes 3 to 7 of a gzip header: its flags (1 << 3 for a name) and its time.
if [[ "$(od -An -tx1 -j3 -N5 "$page" | tr -d ' \n')" == 0000000000 ]]; then
  Pass "the gzipped page holds no file name and no time"
else
  Fail "the gzipped page holds a file name or a time (gzip -n leaves them out)"
fi

if [[ "$failures" -gt 0 ]]; then
  echo "manual_page_test: $failures check(s) failed"
  exit 1
fi
echo "manual_page_test: all checks passed"
