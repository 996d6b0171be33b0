#!/bin/bash
# The launcher in an installed tree of its own, with a stand-in for the game that records where it was
# started and what data/ it saw there.
#   launcher_test.sh LAUNCHER BINDIR GAME_PATH DATA_PATH   (the last three relative to the prefix)
set -euo pipefail

launcher=$(realpath -- "$1") bindir=$2 game_path=$3 data_path=$4
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# Whatever a faulty launcher makes under a relative path lands in the test's own directory.
cd -- "$work"
failures=0

fail() {
  printf 'FAIL %s: %s\n' "$case_name" "$*"
  failures=$((failures + 1))
}

# An installed tree under PREFIX: the launcher, the stand-in game and a data directory.
install_tree() {
  local prefix=$1
  mkdir -p -- "$prefix/$bindir" "$(dirname -- "$prefix/$game_path")" "$prefix/$data_path"
  cp -- "$launcher" "$prefix/$bindir/quarnet"
  cat >"$prefix/$game_path" <<'EOF'
#!/bin/bash
{ pwd -P; readlink data || echo "not a link"; } >"$GAME_REPORT"
EOF
  chmod +x -- "$prefix/$bindir/quarnet" "$prefix/$game_path"
}

# Runs the launcher as COMMAND with the environment given as NAME=VALUE words before it; leaves its
# exit status in $status, its standard error in $work/stderr and the stand-in's report in $work/report.
launch() {
  rm -f -- "$work/report"
  status=0
  env -i PATH=/usr/bin:/bin GAME_REPORT="$work/report" "$@" 2>"$work/stderr" >/dev/null || status=$?
}

# Checks that the game ran in DIR with data/ linked to TARGET (or "not a link").
expect_game_in() {
  local dir=$1 target=$2
  [[ $status == 0 ]] || { fail "exit status $status: $(cat "$work/stderr")"; return; }
  [[ -f $work/report ]] || { fail "the game did not start"; return; }
  local ran_in link
  { read -r ran_in; read -r link; } <"$work/report"
  [[ $ran_in == "$(cd -- "$dir" && pwd -P)" ]] || fail "ran in $ran_in, not in $dir"
  [[ $link == "$target" ]] || fail "data is '$link', not '$target'"
}

expect_stderr() {
  grep -qF -- "$1" "$work/stderr" || fail "standard error lacks '$1': $(cat "$work/stderr")"
}

expect_quiet() {
  [[ ! -s $work/stderr ]] || fail "unexpected standard error: $(cat "$work/stderr")"
}

prefix="$work/usr with space"
install_tree "$prefix"
data=$(cd -- "$prefix/$data_path" && pwd -P)
other="$work/opt/old"
install_tree "$other"
other_data=$(cd -- "$other/$data_path" && pwd -P)

case_name="first start makes the game directory under HOME"
home="$work/home 1"
mkdir -p -- "$home"
launch HOME="$home" "$prefix/$bindir/quarnet"
expect_game_in "$home/.local/share/quarnet" "$data"
expect_quiet

case_name="second start keeps the player's files"
echo '{"best":7}' >"$home/.local/share/quarnet/userdata.qrud"
launch HOME="$home" "$prefix/$bindir/quarnet"
expect_game_in "$home/.local/share/quarnet" "$data"
[[ $(cat "$home/.local/share/quarnet/userdata.qrud") == '{"best":7}' ]] || fail "the record changed"
expect_quiet

case_name="an absolute XDG_DATA_HOME is used"
launch HOME="$home" XDG_DATA_HOME="$work/xdg data" "$prefix/$bindir/quarnet"
expect_game_in "$work/xdg data/quarnet" "$data"

for xdg in "" "relative/dir"; do
  case_name="XDG_DATA_HOME='$xdg' is ignored"
  home="$work/home xdg-${#xdg}"
  mkdir -p -- "$home"
  launch HOME="$home" XDG_DATA_HOME="$xdg" "$prefix/$bindir/quarnet"
  expect_game_in "$home/.local/share/quarnet" "$data"
done

case_name="started through a symlink elsewhere"
home="$work/home link"
mkdir -p -- "$home/bin"
ln -s -- "$prefix/$bindir/quarnet" "$home/bin/quarnet"
launch HOME="$home" "$home/bin/quarnet"
expect_game_in "$home/.local/share/quarnet" "$data"

# data/ as the player left it, how the launcher must leave it, and what it must say.
#   name | setup in the game directory | expected data | expected standard error
home="$work/home"
cases=(
  "broken link from an old install|ln -s /nonexistent/share/quarnet/data data|$data|"
  "link into another installation|ln -s -- '$other_data' data|$data|"
  "link already right|ln -s -- '$data' data|$data|"
  "real directory|mkdir data && touch data/own.png|not a link|leaving $home/.local/share/quarnet/data alone"
  "link the player made|mkdir ../mods && ln -s ../mods data|../mods|leaving $home/.local/share/quarnet/data alone"
  "leftover temporary link|ln -s /nowhere .data.12345|$data|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case_name setup expected message <<<"$entry"
  rm -rf -- "$home"
  game_dir="$home/.local/share/quarnet"
  mkdir -p -- "$game_dir"
  (cd -- "$game_dir" && eval "$setup")
  launch HOME="$home" "$prefix/$bindir/quarnet"
  expect_game_in "$game_dir" "$expected"
  if [[ -n $message ]]; then expect_stderr "$message"; else expect_quiet; fi
  stray=$(find "$game_dir" -maxdepth 1 -name '.data.*' ! -name .data.12345)
  [[ -z $stray ]] || fail "left behind: $stray"
done

case_name="real data directory keeps its files"
home="$work/home real"
mkdir -p -- "$home/.local/share/quarnet/data"
touch -- "$home/.local/share/quarnet/data/own.png"
launch HOME="$home" "$prefix/$bindir/quarnet"
[[ -f $home/.local/share/quarnet/data/own.png ]] || fail "the player's data/ lost its file"

# Starts that must not run the game, and what they must say.
#   name | setup | environment | launcher | expected standard error
refusals=(
  "game directory is a file|mkdir -p '$work/h1/.local/share' && touch '$work/h1/.local/share/quarnet'|HOME=$work/h1|$prefix|is in the way"
  "game directory is a broken link|mkdir -p '$work/h2/.local/share' && ln -s /nowhere '$work/h2/.local/share/quarnet'|HOME=$work/h2|$prefix|is in the way"
  "no HOME and no XDG_DATA_HOME|:|XDG_DATA_HOME=|$prefix|HOME is not set"
  "game missing|install_tree '$work/nogame' && rm -- '$work/nogame/$game_path'|HOME=$work/h3|$work/nogame|the game is not installed"
  "data missing|install_tree '$work/nodata' && rm -r -- '$work/nodata/$data_path'|HOME=$work/h3|$work/nodata|the game data is not installed"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r case_name setup environment tree message <<<"$entry"
  eval "$setup"
  launch "$environment" "$tree/$bindir/quarnet"
  [[ $status != 0 ]] || fail "exit status 0"
  [[ ! -f $work/report ]] || fail "the game ran"
  expect_stderr "$message"
done

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all launcher cases passed"
