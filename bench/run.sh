#!/usr/bin/env bash
# Runs the benchmarks against a release build: the status refresh (Google Benchmark), the idle
# cost and the start-up time of the real window against a bare Qt window of the same size and
# timers, and the typing rhythm of two messages in the real window.
# Needs Xvfb and xdotool (installed if missing). Usage: bench/run.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
command -v xdotool > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xdotool > /dev/null
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target luminacle3 refresh_bench bare_window typing_bench > /dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 > /dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; pkill -P $$ 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
sleep 1

echo "== status refresh"
"$build/bench/refresh_bench" --benchmark_min_time=0.5

# A copy of the program with a mid-game save, so the run touches no real save.
cp -r "$build/luminacle3" "$build/dat" "$build/cg" "$work/"
python3 - "$work/dat/my.dat" <<'PY'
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

# CPU time of every thread of a process, in nanoseconds.
cpu_ns() { local s=0 f; for f in /proc/$1/task/*/schedstat; do s=$((s + $(awk '{print $1}' "$f"))); done; echo $s; }
mapped_ms() {  # start-up: exec until the window is mapped
  local name=$1; shift
  local t0=$(date +%s%N)
  "$@" > /dev/null 2>&1 &
  local pid=$!
  until xdotool search --onlyvisible --name "$name" > /dev/null 2>&1; do sleep 0.002; done
  local t1=$(date +%s%N)
  kill $pid; wait $pid 2>/dev/null || true
  echo $(( (t1 - t0) / 1000000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "== start-up (median of 5, ms)"
bare_start=$(for i in 1 2 3 4 5; do mapped_ms "bare window" "$build/bench/bare_window"; done | median)
game_start=$(for i in 1 2 3 4 5; do mapped_ms "ルミナクル３" "$work/luminacle3"; done | median)
echo "bare window $bare_start ms, game $game_start ms, ratio $(awk "BEGIN {printf \"%.2f\", $game_start / $bare_start}") (limit 1.5)"

echo "== idle cost over 10 s (CPU time in ms, all threads)"
"$build/bench/bare_window" > /dev/null 2>&1 &
bare=$!
"$work/luminacle3" > /dev/null 2>&1 &
game=$!
sleep 2
measure() {
  local b0=$(cpu_ns $bare) g0=$(cpu_ns $game)
  sleep 10
  local b1=$(cpu_ns $bare) g1=$(cpu_ns $game)
  local b=$(((b1 - b0) / 1000000)) g=$(((g1 - g0) / 1000000))
  echo "$1: bare window $b, game $g, ratio $(awk "BEGIN {printf \"%.2f\", ($g + 0.0001) / ($b > 0 ? $b : 1)}") (limit 1.5)"
}
measure "start panel"
win=$(xdotool search --onlyvisible --name "ルミナクル３" | head -1)
xdotool mousemove --window "$win" 350 172 click 1  # コンティニュー
sleep 1
measure "map panel"
kill $bare $game 2>/dev/null || true
wait $bare $game 2>/dev/null || true

echo "== typing"
"$build/bench/typing_bench"
