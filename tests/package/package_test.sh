#!/bin/bash
# Builds the Debian package from a build directory and installs it with dpkg into a root of its own,
# whose package database is a copy of the machine's: the declared dependencies are checked against
# what is really installed, and nothing here touches the machine's own /usr or dpkg lock. Then starts
# the installed launcher under an X server of its own until the game reaches the main menu, quits it,
# and removes and purges the package.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1 build=$2
[[ $(id -u) == 0 ]] || { echo "skipped: installing with dpkg needs root"; exit 77; }
command -v dpkg >/dev/null || { echo "skipped: no dpkg"; exit 77; }

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT

die() {
  echo "FAIL: $*" >&2
  exit 1
}

step() { echo "== ${SECONDS}s: $*"; }

root="$work/root"
admin="$root/var/lib/dpkg"
in_root() { dpkg --root="$root" --log="$work/dpkg.log" "$@"; }

step "building the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; die "cpack failed"; }
debs=("$work"/package/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || die "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quarnet ]] || die "package name is $(field Package)"
[[ $(field Section) == games ]] || die "section is $(field Section)"
[[ -n $(field Maintainer) && -n $(field Description) ]] || die "no maintainer or description"

step "checking the declared dependencies against the binary"
mkdir -p "$work/contents"
dpkg-deb --extract "$deb" "$work/contents"
binary=$(find "$work/contents" -type f -path '*/quarnet/quarnet')
[[ -n $binary ]] || die "no game binary in the package"
native=$(dpkg --print-architecture)
# The dependency's alternatives groups, one a line, without versions: "libasound2|libpulse0".
groups=$(field Depends | tr ',' '\n' | sed 's/([^)]*)//g; s/[[:space:]]//g')

# The installed packages that ship the library SONAME for this architecture.
find_owners() {
  dpkg-query -S "*/$1" 2>/dev/null | awk -F': ' -v so="/$1" -v arch=":$native" '
    substr($2, length($2) - length(so) + 1) == so {
      n = split($1, pkgs, ", ")
      for (i = 1; i <= n; i++) {
        p = pkgs[i]
        if (p ~ /:/ && substr(p, length(p) - length(arch) + 1) != arch) continue
        sub(/:.*/, "", p)
        print p
      }
    }' | sort -u
}

declare -A owners_of
# Each question to dpkg reads every installed package's file list: ask once per library.
learn_owners() {
  local soname
  for soname; do
    owners_of[$soname]=$(find_owners "$soname")
    [[ -n ${owners_of[$soname]} ]] || die "no installed package ships $soname"
  done
}

# True if one alternatives group holds an owner of each given SONAME.
one_group_covers() {
  local group soname found
  while read -r group; do
    found=1
    for soname; do
      grep -qxF -f <(printf '%s\n' "${owners_of[$soname]}") <(tr '|' '\n' <<<"$group") || found=0
    done
    ((found)) && return 0
  done <<<"$groups"
  return 1
}

needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n $needed ]] || die "no NEEDED entries read from the binary"
# shellcheck disable=SC2086 # one library a word
learn_owners $needed libGL.so.1 libpulse.so.0 libasound.so.2
for soname in $needed; do
  one_group_covers "$soname" || die "$soname (in ${owners_of[$soname]//$'\n'/, }) is linked but not a dependency"
done
# Libraries opened at run time: GLFW's OpenGL, and miniaudio's two Linux back ends, either will do.
for soname in libGL.so.1 libpulse.so.0 libasound.so.2; do
  grep -qaF "$soname" "$binary" || die "the binary no longer names $soname: review the dependencies"
done
one_group_covers libGL.so.1 || die "libGL.so.1 is opened at run time but not a dependency"
one_group_covers libpulse.so.0 libasound.so.2 ||
  die "the sound libraries are not one group of alternatives in: $(field Depends)"

step "installing into $root"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
# The copied packages own no files here: empty file lists keep dpkg from warning about each one.
dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' |
  awk '$1 == "installed" {print $2}' | while read -r pkg; do
  : >"$admin/info/$pkg.list"
done
in_root --install "$deb"
[[ $(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' quarnet) == installed ]] ||
  die "quarnet is not installed"
in_root --listfiles quarnet >"$work/files"

step "checking the installed tree"
usr="$root/usr"
[[ -x $usr/games/quarnet ]] || die "no launcher in games"
[[ $(head -c 4 "$usr/lib/games/quarnet/quarnet") == $'\x7fELF' ]] || die "no game binary in lib/games/quarnet"
diff -r "$source_dir/data" "$usr/share/games/quarnet/data" || die "the installed data differs from data/"
for doc in copyright changelog.gz; do
  [[ -s $usr/share/doc/quarnet/$doc ]] || die "no $doc in share/doc/quarnet"
done
desktop="$usr/share/applications/quarnet.desktop"
desktop-file-validate "$desktop" || die "the desktop entry does not validate"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[[ -x $usr/games/$exec_name ]] || die "the desktop entry runs '$exec_name', which is not in games"
icons=("$usr"/share/icons/hicolor/*/apps/"$icon_name".png)
[[ -f $usr/share/icons/hicolor/48x48/apps/$icon_name.png ]] || die "no 48x48 icon, which the theme requires"
for icon in "${icons[@]}"; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  file -b "$icon" | grep -q "^PNG image data, ${size/x/ x }," || die "$icon is not a $size PNG: $(file -b "$icon")"
done

step "starting the installed game"
home="$work/home"
mkdir -p "$home"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log"; die "Xvfb did not start"; }
display=":$(head -n 1 "$work/display")"

game_dir="$home/.local/share/quarnet"
log="$game_dir/quarnet_log.txt"
# Started by name through PATH, as the desktop entry does.
env -i HOME="$home" PATH="$usr/games:/usr/bin:/bin" DISPLAY="$display" "$exec_name" >"$work/game.out" 2>&1 &
game_pid=$!
# A key press skips a good part of the credits; the menu ignores this one.
for _ in $(seq 90); do
  grep -qxF "Entering Main Menu!" "$log" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.out"; die "the game ended before the main menu"; }
  DISPLAY="$display" xdotool key x 2>/dev/null || true
  sleep 1
done
grep -qxF "Entering Main Menu!" "$log" 2>/dev/null || { cat "$work/game.out"; die "no main menu within 90 s"; }
# Desktops match the window to its entry by the window's class.
window=$(DISPLAY="$display" xdotool search --pid "$game_pid" | head -n 1) || true
[[ -n $window ]] || die "no window of the game's process"
wm_class=$(DISPLAY="$display" xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[[ $wm_class == "$(sed -n 's/^StartupWMClass=//p' "$desktop")" ]] ||
  die "the window's class '$wm_class' is not the desktop entry's StartupWMClass"

DISPLAY="$display" xdotool key Escape
for _ in $(seq 300); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && die "the game is still running 30 s after Escape"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status == 0 ]] || { cat "$work/game.out"; die "the game exited with status $status"; }
[[ $(tail -n 1 "$log") == "=========== End of Log ==============" ]] || die "the log does not end the run: $(tail -n 3 "$log")"
# The banner carries the time the build was stamped with (the last commit's), in __DATE__ __TIME__ form.
if [[ -f $build/source_date_epoch ]]; then
  stamp="Quarnet build: $(LC_ALL=C date -u -d "@$(cat "$build/source_date_epoch")" '+%b %e %Y %H:%M:%S')"
  grep -qxF "$stamp" "$log" || die "the log has no '$stamp': $(grep -F 'Quarnet build:' "$log")"
fi
[[ $(readlink "$game_dir/data") == "$(cd "$usr/share/games/quarnet/data" && pwd -P)" ]] ||
  die "data in the game directory links to '$(readlink "$game_dir/data")'"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

step "removing the package"
in_root --remove quarnet
while read -r path; do
  [[ -d $root$path || ! -e $root$path ]] || die "$path is still there after removal"
done <"$work/files"
in_root --purge quarnet
[[ $(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' quarnet 2>/dev/null) != installed ]] ||
  die "quarnet is still installed"
[[ ! -e $usr ]] || die "left under the prefix after purge: $(find "$usr" | head -n 20)"
[[ -s $log ]] || die "the player's log went with the package"
echo "package installed, ran to the main menu and removed cleanly"
