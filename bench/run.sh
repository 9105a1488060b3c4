#!/usr/bin/env bash
# Runs the benchmarks against a release build, each against its limit:
#   - the status refresh: the rules alone and a whole tick with the window's update and paint
#     (Google Benchmark, in the real window);
#   - the start-up of the real window against a bare Qt window of the same size and timers, from
#     exec to the X server's MapNotify of the program's own window (no polling), alternating the
#     two programs round by round;
#   - the idle cost on the start and the map panel, in CPU time of the whole process (every thread
#     that ran in the window, also those that ended in it), against the bare window: three windows
#     of 5 s each, the median one counting;
#   - the typing rhythm of a message in the real window against its designed time.
# A figure over its limit is reported as such; the script then exits with 1.
# Needs Xvfb and xdotool (installed if missing). Usage: bench/run.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
command -v xdotool > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xdotool > /dev/null
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target luminacle3 refresh_bench bare_window typing_bench map_time dungeon_anim_bench battle_bench > /dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 > /dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
started=()
cleanup() {
  for p in "${started[@]}"; do kill "$p" 2> /dev/null || true; done
  kill $xvfb 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
sleep 1

failed=()
over() { failed+=("$1"); }

echo "== status refresh (per 10 ms tick)"
"$build/bench/refresh_bench" --benchmark_min_time=0.5 --benchmark_color=false 2> /dev/null || over "status refresh"

# A copy of the program with a mid-game save, so the run touches no real save.
cp -r "$build/luminacle3" "$build/dat" "$build/cg" "$work/"
python3 - "$work/dat/my.dat" << 'PY'
import sys
p = sys.argv[1]
lines = open(p, 'rb').read().split(b'\r\n')[:-1]
def put(n, v): lines[n - 1] = str(v).encode()
for n, v in [(3, 611), (4, 77), (5, 820), (6, 140), (7, 1234), (8, 45678), (9, 45), (10, 63), (11, 55), (12, 132)]:
    put(n, v)
for a in (3, 4, 5):
    put(214 + a, 1)
open(p, 'wb').write(b'\r\n'.join(lines) + b'\r\n')
PY

ratio_check() {  # name figure-game figure-bare limit: prints the ratio, records a figure over it
  local r
  r=$(awk -v g="$2" -v b="$3" 'BEGIN {printf "%.2f", g / (b > 0 ? b : 1)}')
  if awk -v r="$r" -v l="$4" 'BEGIN {exit !(r > l)}'; then
    echo "$1: ratio $r (limit $4): OVER THE LIMIT"
    over "$1"
  else
    echo "$1: ratio $r (limit $4)"
  fi
}

echo "== start-up: exec to MapNotify of the window (ms, 11 alternated rounds each)"
"$build/bench/map_time" 11 "$build/bench/bare_window" "$work/luminacle3" | tee "$work/start.txt"
bare_start=$(awk 'NR == 1 {print $3}' "$work/start.txt")
game_start=$(awk 'NR == 2 {print $3}' "$work/start.txt")
ratio_check "start-up (medians)" "$game_start" "$bare_start" 1.5

echo "== idle cost, three windows of 5 s (CPU time of the whole process, ms)"
tick=$(getconf CLK_TCK)
# utime + stime of the process: its live threads and every thread that has ended.
cpu_ms() { awk -v hz="$tick" '{sub(/^.*\) /, ""); print ($12 + $13) * 1000 / hz}' "/proc/$1/stat"; }
"$build/bench/bare_window" > /dev/null 2>&1 &
bare=$!
started+=($bare)
"$work/luminacle3" > /dev/null 2>&1 &
game=$!
started+=($game)
sleep 2
# The machine's own noise swings even the bare window's share from one window to the next, so the
# median of three windows counts.
measure() {
  local i b0 g0 b g ratios=() rows
  for i in 1 2 3; do
    b0=$(cpu_ms $bare) g0=$(cpu_ms $game)
    sleep 5
    b=$(($(cpu_ms $bare) - b0)) g=$(($(cpu_ms $game) - g0))
    ratios+=("$(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.3f", g / (b > 0 ? b : 1)}') $b $g")
  done
  read -r _ b g < <(printf '%s\n' "${ratios[@]}" | sort -n | sed -n 2p)
  rows=$(printf '%s\n' "${ratios[@]}" | awk '{printf "%s%s/%s", (NR > 1 ? ", " : ""), $3, $2}')
  echo -n "  game/bare window per 5 s: $rows ms; the median window: "
  ratio_check "idle cost, $1" "$g" "$b" 1.5
}
measure "start panel"
win=$(xdotool search --onlyvisible --name "ルミナクル３" | head -1)
xdotool mousemove --window "$win" 350 172 click 1  # コンティニュー, which plays a cue
sleep 1
measure "map panel"
kill $bare $game 2> /dev/null || true
wait $bare $game 2> /dev/null || true

echo "== typing"
"$build/bench/typing_bench" 2> /dev/null || over "typing"

echo "== picture effects of the dungeon and the battle"
"$build/bench/dungeon_anim_bench" 2> /dev/null || over "picture effects"

echo "== a seeded battle, headless and in the window"
"$build/bench/battle_bench" 2> /dev/null || over "battle"

echo "== a headless run of 1,000 events"
bench/headless_run.sh "$build" || over "headless run"

if ((${#failed[@]})); then
  echo "== OVER THE LIMIT: ${failed[*]}"
  exit 1
fi
echo "== every figure within its limit"
