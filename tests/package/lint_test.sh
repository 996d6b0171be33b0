#!/bin/bash
# Checks the Debian package the way Debian's tools do: lintian finds no error and no warning (an
# override counts only with its reason), the AppStream metainfo and the desktop entry validate, the
# manual page renders without a warning, and the copyright file covers what the binary holds.
#   lint_test.sh BUILD_DIR APPSTREAM_ID
set -euo pipefail

build=$1 id=$2
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
debs=("$work"/package/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one .deb, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
root="$work/root"
dpkg-deb --extract "$deb" "$root"

echo "== lintian"
# lintian tells root that it should not run as root; that note is all it may say on standard error.
lintian --show-overrides --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>"$work/lintian.err" || true
cat "$work/lintian.out"
grep -v '^running with root privileges is not recommended!$' "$work/lintian.err" && fail "lintian's errors above"
grep -E '^[EW]: ' "$work/lintian.out" && fail "lintian reports the errors and warnings above"
# Each override in the package follows a comment that gives its reason.
overrides="$root/usr/share/lintian/overrides/quarnet"
if [[ -f $overrides ]]; then
  awk '/^[^#[:space:]]/ && previous !~ /^#/ {print; bad = 1} {previous = $0} END {exit bad}' "$overrides" ||
    fail "overrides without a reason above"
fi
# An override that no longer matches anything is one to remove.
grep -E '^[IN]: .*unused-override' "$work/lintian.out" && fail "unused lintian overrides above"

echo "== AppStream"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
if [[ -f $metainfo ]]; then
  appstreamcli validate --no-net "$metainfo" || fail "the metainfo does not validate"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [[ -f $root/usr/share/applications/$launchable ]] || fail "the metainfo launches '$launchable', which is not in the package"
else
  fail "no $id.metainfo.xml in usr/share/metainfo"
fi

echo "== desktop entry"
desktop-file-validate "$root/usr/share/applications/quarnet.desktop" || fail "the desktop entry does not validate"

echo "== manual page"
page="$root/usr/share/man/man6/quarnet.6.gz"
if [[ -f $page ]]; then
  # As lintian reads it: every warning groff gives goes to standard error.
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$work/man.err" ||
    fail "man failed"
  [[ ! -s $work/man.err ]] && echo "no warnings" || { cat "$work/man.err"; fail "man warns about the page"; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b >"$work/man.txt"
  for text in "quarnet - small 2D arcade shooter" "CONTROLS" "EXIT STATUS" \
    "/usr/share/games/quarnet/data" "/usr/lib/games/quarnet/quarnet" "quarnet_log.txt" "userdata.qrud"; do
    grep -qF -- "$text" "$work/man.txt" || fail "the rendered page lacks '$text'"
  done
else
  fail "no manual page quarnet.6.gz in usr/share/man/man6"
fi

echo "== copyright"
copyright="$root/usr/share/doc/quarnet/copyright"
# What the game holds must be covered; what stays out of the binary must not be listed.
#   Files field | expected: present or absent
entries=(
  "*|present"
  "data/fonts/defaultfont*|present"
  "data/fonts/ocratolvinrus_lat*|present"
  "raylib/*|present"
  "raylib/src/external/miniaudio.h|present"
  "raylib/src/external/stb_*.h|present"
  "raylib/src/external/jar_xm.h|present"
  "glfw/*|present"
  "raylib/src/external/RGFW/RGFW.h|absent"
  "raylib/debian/*|absent"
  "glfw/deps/glad/*|absent"
  "glfw/debian/*|absent"
)
for entry in "${entries[@]}"; do
  IFS='|' read -r files expected <<<"$entry"
  if grep -qxF "Files: $files" "$copyright"; then found=present; else found=absent; fi
  [[ $found == "$expected" ]] || fail "copyright: 'Files: $files' is $found, expected $expected"
done
grep -qxF "Copyright: 2026 The Quarnet developers" "$copyright" || fail "copyright: no notice of the project's own"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "the package passes lintian, appstreamcli, desktop-file-validate and man"
