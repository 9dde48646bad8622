#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the game as a player would, and starts it as from a desktop menu:
#  1. `cmake --install` into a scratch prefix: the tree, the desktop entry
#     and the store entry (desktop-file-validate, appstreamcli), and the
#     installed game started from / under Xvfb, its window's class the
#     entry's, quit with Escape;
#  2. `cpack -G DEB`: the package's name, fields and files, lintian, the
#     game stripped with its debugging file beside the package, then the
#     package unpacked anywhere with dpkg-deb -x and started the same way.
#   usage: install_test.sh BUILD
# BUILD is a configured build with kelvaran and game_data built (a release
# build for /usr, as a package is made). Prints one PASS/FAIL line per check.
set -u

# Waits are capped only against a hang: a machine busy with builds can
# take many seconds to show a window or end a game.
readonly QuitWaitSeconds=15
readonly GameLimitSeconds=120
readonly IconSizes=(16 32 48 64 128 256)

source "$(dirname "$0")/x_session.sh"

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
build=$(realpath -e "$1" 2>/dev/null) || build=""
if [[ -z "$build" || ! -x "$build/kelvaran" || ! -f "$build/txt/map02.txt" ]]; then
  echo "FAIL: $1 holds no built kelvaran and game data"
  exit 1
fi
RequireTools Xvfb xdotool xprop timeout cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate \
  appstreamcli identify lintian file readelf nm

work=$(mktemp -d "${TMPDIR:-/tmp}/install_test.XXXXXX")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# A build for /usr, as a package is made, puts the game where Debian keeps games.
if [[ "$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")" == /usr ]]; then
  game=games/kelvaran
else
  game=bin/kelvaran
fi

ShowLog() {
  sed 's/^/    | /' "$1" | tail -n 20
}

# The files a tree holds below ROOT, one relative path a line, sorted.
ListTree() {
  (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
}

# The files an install must hold, below its prefix, for application ID;
# with "deb", also what only the package holds.
ExpectedTree() {
  local id=$1 kind=${2:-} picture size
  {
    echo "$game"
    echo share/kelvaran/txt/map02.txt
    for picture in "$build"/image/*.png; do
      echo "share/kelvaran/image/$(basename "$picture")"
    done
    for sound in "$build"/sound/*.wav; do
      echo "share/kelvaran/sound/$(basename "$sound")"
    done
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    for size in "${IconSizes[@]}"; do
      echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo share/doc/kelvaran/copyright
    echo share/doc/kelvaran/changelog.gz
    echo share/man/man6/kelvaran.6.gz
    if [[ "$kind" == deb ]]; then
      echo share/doc/kelvaran/changelog.Debian.gz
      echo share/lintian/overrides/kelvaran
    fi
  } | LC_ALL=C sort
}

# Checks an installed tree below PREFIX (KIND "deb" for the package's):
# its files, the data as the generator drew it, the icons' sizes, the two
# desktop files and the licence and changes.
CheckTree() {
  local label=$1 prefix=$2 kind=${3:-}
  local desktop=("$prefix"/share/applications/*.desktop)
  if [[ ${#desktop[@]} -ne 1 || ! -f "${desktop[0]}" ]]; then
    Fail "$label: not exactly one desktop entry in share/applications"
    return
  fi
  local id
  id=$(basename "${desktop[0]}" .desktop)
  if [[ "$id" =~ ^[a-z0-9]+(\.[a-z0-9_-]+){2,}$ ]]; then
    Pass "$label: application id $id, in reverse-domain form"
  else
    Fail "$label: application id $id is not in reverse-domain form"
  fi
  if diff <(ExpectedTree "$id" "$kind") <(ListTree "$prefix") >"$work/tree.diff"; then
    Pass "$label: the tree holds the game, its data, the entries and the icons, nothing else"
  else
    Fail "$label: the tree differs from what an install holds (< expected, > found)"
    ShowLog "$work/tree.diff"
  fi
  local differing=0 file
  for file in txt/map02.txt "$build"/image/*.png "$build"/sound/*.wav; do
    file=${file#"$build"/}
    cmp -s "$build/$file" "$prefix/share/kelvaran/$file" || differing=$((differing + 1))
  done
  if [[ "$differing" -eq 0 ]]; then
    Pass "$label: the data is the generator's, byte for byte"
  else
    Fail "$label: $differing data files differ from the generator's"
  fi
  local size wrong=""
  for size in "${IconSizes[@]}"; do
    local icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" == "${size}x${size}" ]] ||
      wrong+=" $size"
  done
  if [[ -z "$wrong" ]]; then
    Pass "$label: each icon is a PNG of its size"
  else
    Fail "$label: icons of the wrong size or no PNG:$wrong"
  fi
  local entry="${desktop[0]}" metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  if desktop-file-validate "$entry" >"$work/desktop.log" 2>&1; then
    Pass "$label: desktop-file-validate passes"
  else
    Fail "$label: desktop-file-validate"
    ShowLog "$work/desktop.log"
  fi
  local line missing=""
  for line in "Exec=kelvaran" "Icon=$id" "StartupWMClass=$id" "Categories=Game;StrategyGame;" \
    "Name=Kelvaran"; do
    grep -qxF "$line" "$entry" || missing+=" $line"
  done
  grep -q '^Name\[ja\]=' "$entry" || missing+=" Name[ja]"
  grep -q '^Comment\[ja\]=' "$entry" || missing+=" Comment[ja]"
  if [[ -z "$missing" ]]; then
    Pass "$label: the entry runs kelvaran, shows the icon, owns windows of class $id, in Game;StrategyGame;"
  else
    Fail "$label: the desktop entry lacks:$missing"
  fi
  if appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1; then
    Pass "$label: appstreamcli validate --no-net passes"
  else
    Fail "$label: appstreamcli validate --no-net"
    ShowLog "$work/metainfo.log"
  fi
  missing=""
  for line in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "<release version=\"$version\"" '<content_rating type="oars-1.1">' "<screenshot" \
    "<project_license>GPL-3.0-or-later</project_license>" '<name xml:lang="ja">' \
    '<summary xml:lang="ja">' '<lang>ja</lang>' '<lang>en</lang>'; do
    grep -qF "$line" "$metainfo" || missing+=" $line"
  done
  if [[ -z "$missing" ]]; then
    Pass "$label: the store entry names the id, the launcher, release $version, a rating, the licence, its languages, its name and summary in Japanese"
  else
    Fail "$label: the store entry lacks:$missing"
  fi
  local doc="$prefix/share/doc/kelvaran"
  if [[ "$(head -n 1 "$doc/copyright" 2>/dev/null)" == Format:*/copyright-format/1.0/ ]] &&
    grep -qx "License: GPL-3+" "$doc/copyright" 2>/dev/null &&
    [[ "$(zgrep -m 1 '^## ' "$doc/changelog.gz" 2>/dev/null)" == "## $version ("* ]]; then
    Pass "$label: the copyright is machine-readable, GPL-3+; the changes begin with $version"
  else
    Fail "$label: the copyright is not DEP-5 with GPL-3+, or the changes do not begin with $version"
  fi
}

# Starts the game installed below PREFIX from / with no arguments, as a
# menu would, waits for its window, checks its class is the one the entry
# names, and quits it with Escape.
CheckStarts() {
  local label=$1 prefix=$2
  (cd / && exec timeout -k 2 "$GameLimitSeconds" "$prefix/$game") >"$work/game.log" 2>&1 &
  gamePid=$!
  local window
  window=$(FindGameWindow "$WindowWaitSeconds")
  if [[ -z "$window" ]]; then
    Fail "$label: started from /, no window within ${WindowWaitSeconds} s"
    StopGame
    ShowLog "$work/game.log"
    return
  fi
  Pass "$label: started from /, its window appears"
  # Docks match the window to its menu entry by this class.
  local entry=("$prefix"/share/applications/*.desktop)
  local id wmClass
  id=$(sed -n 's/^StartupWMClass=//p' "${entry[0]}")
  wmClass=$(xprop -id "$window" WM_CLASS 2>&1)
  if [[ -n "$id" && "$wmClass" == "WM_CLASS(STRING) = \"$id\", \"$id\"" ]]; then
    Pass "$label: the window's class is the entry's StartupWMClass, $id"
  else
    Fail "$label: the entry's StartupWMClass is '$id', the window's $wmClass"
  fi
  sleep 0.5
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
  xdotool keydown Escape sleep 0.1 keyup Escape
  if ! WaitForExit "$QuitWaitSeconds"; then
    Fail "$label: still running ${QuitWaitSeconds} s after Escape"
    StopGame
    return
  fi
  if [[ "$status" -eq 0 && ! -s "$work/game.log" ]]; then
    Pass "$label: Escape ends it with status 0, nothing on the terminal"
  else
    Fail "$label: Escape ended it with status $status"
    ShowLog "$work/game.log"
  fi
}

StartXServer

# --- 1. cmake --install into a scratch prefix. ---
prefix="$work/prefix"
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  Pass "cmake --install into a scratch prefix"
  CheckTree "install" "$prefix"
  CheckStarts "installed game" "$prefix"
else
  Fail "cmake --install"
  ShowLog "$work/install.log"
fi

# --- 2. The .deb, unpacked anywhere. ---
arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1
# Its version is the game's, then the package's revision.
debs=("$work/package/kelvaran_${version}-"*"_${arch}.deb")
deb=${debs[0]}
if [[ ${#debs[@]} -eq 1 && -f "$deb" ]]; then
  Pass "cpack -G DEB makes $(basename "$deb")"
  depends=$(dpkg-deb -f "$deb" Depends)
  if [[ "$depends" == *fonts-ipafont-mincho* && "$depends" == *fonts-dejavu-core* &&
    "$depends" == *libsdl2-2.0-0* && "$depends" == *libsdl2-image* && "$depends" == *libsdl2-ttf* &&
    "$depends" == *libsdl2-mixer* && "$depends" == *libc6* ]]; then
    Pass "the package depends on both fonts, SDL_mixer and the libraries shlibdeps found: $depends"
  else
    Fail "the package's dependencies lack a font or a library: $depends"
  fi
  debVersion=$(basename "$deb" | cut -d_ -f2)
  if [[ "$(dpkg-deb -f "$deb" Package)" == kelvaran && "$(dpkg-deb -f "$deb" Version)" == "$debVersion" ]]; then
    Pass "the package is kelvaran $debVersion"
  else
    Fail "the package is $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), not kelvaran $debVersion"
  fi
  # An override whose tag is gone would be left behind, so it fails too.
  lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1
  lintianStatus=$?
  if [[ "$lintianStatus" -eq 0 ]] && ! grep -qE '^[EW]: |unused-override|mismatched-override' "$work/lintian.log"; then
    Pass "lintian: no error, no warning, no stale override"
  else
    Fail "lintian: status $lintianStatus"
    ShowLog "$work/lintian.log"
  fi
  unpacked="$work/unpacked/some/where"
  mkdir -p "$unpacked"
  if dpkg-deb -x "$deb" "$unpacked"; then
    CheckTree "package" "$unpacked/usr" deb
    if [[ "$(zcat "$unpacked/usr/share/doc/kelvaran/changelog.Debian.gz" 2>/dev/null | head -n 1)" == \
      "kelvaran ($debVersion) "* ]]; then
      Pass "the package's changelog begins with $debVersion"
    else
      Fail "the package's changelog does not begin with kelvaran ($debVersion)"
    fi
    unexplained=$(awk '!/^#/ && NF && previous !~ /^#/ { print } { previous = $0 }' \
      "$unpacked/usr/share/lintian/overrides/kelvaran" 2>&1)
    if [[ -z "$unexplained" ]]; then
      Pass "each lintian override has its reason on the line before"
    else
      Fail "lintian overrides without a reason: $unexplained"
    fi
    # Stripped, with its symbols in a file beside the package that the game
    # names and shares its build id with, as a debugger needs.
    shipped="$unpacked/usr/$game"
    debug="${deb%.deb}.debug"
    buildId=$(readelf -n "$shipped" 2>/dev/null | sed -n 's/.*Build ID: //p')
    debugId=$(readelf -n "$debug" 2>/dev/null | sed -n 's/.*Build ID: //p')
    link=$(readelf -p .gnu_debuglink "$shipped" 2>/dev/null | sed -n 's/^ *\[ *0\] *//p')
    if [[ "$(file -b "$shipped")" == *", stripped"* && -n "$buildId" && "$buildId" == "$debugId" &&
      "$link" == "$(basename "$debug")" ]] && nm "$debug" 2>/dev/null | grep -q ' T main$'; then
      Pass "the game is stripped; $(basename "$debug") beside the package holds its symbols"
    else
      Fail "the game is not stripped, or $(basename "$debug") is not its debugging file" \
        "(build ids '$buildId' and '$debugId', link '$link')"
    fi
    CheckStarts "unpacked package" "$unpacked/usr"
  else
    Fail "dpkg-deb -x"
  fi
else
  Fail "cpack -G DEB made no kelvaran_${version}-*_${arch}.deb"
  ShowLog "$work/cpack.log"
fi

if [[ "$failures" -gt 0 ]]; then
  echo "install_test: $failures check(s) failed"
  exit 1
fi
echo "install_test: all checks passed"
