#!/usr/bin/env bash
# Runs the benchmarks against a release build, each against its limit:
#   - the status refresh: the rules alone and a whole tick with the window's update and paint
#     (Google Benchmark, in the real window);
#   - the close box (a window manager's WM_DELETE_WINDOW) during a handler, while idle and while a
#     box is up, to the program's exit;
#   - the start-up of the real window against a bare Qt window of the same size, timers and fonts,
#     the two programs alternated round by round: exec to the X server's MapNotify, exec to the
#     first complete paint (the window's pixels read until they equal its final frame), and, 1.5 s
#     after exec, the CPU time of the whole process and its proportional, private and anonymous
#     memory;
#   - the idle cost on the start, map, dungeon, town and battle panels at x1 and x4 and on the
#     start panel at x2 and x3, in CPU time of the whole process, against the bare window at the
#     same zoom: six pairs of the two side by side, each pair on a processor of its own, started anew in
#     each of three rounds, two windows of 3 s a round, the median of the thirty-six counting;
#   - the typing rhythm of a message, and the cost of one typing frame (a step's repaint, median
#     over the message typed five times) at x1 to x4 against a bare QLabel typewriter's
#     (bench/bare_typewriter) in the main thread's CPU time and in wall time;
#   - the picture effects at x1 to x4, a seeded battle, and a headless run of the bot's play.
# The machine may be shared: medians are quoted, and the bare window runs alongside or alternated.
# A figure over its limit is reported as such; the script then exits with 1.
# Needs Xvfb (installed if missing). Usage: bench/run.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target luminacle3 luminacle3_tests refresh_bench bare_window bare_typewriter typing_bench map_time \
  dungeon_anim_bench battle_bench > /dev/null

work=$(mktemp -d)
# A screen with room for the window at x4; a display number nobody else holds.
Xvfb -displayfd 3 -screen 0 3000x1600x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
started=()
cleanup() {
  for p in "${started[@]}"; do kill "$p" 2> /dev/null || true; done
  kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display") SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config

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

echo "== the close box to the exit (through the window system, on its own Xvfb)"
"$build/luminacle3_tests" --gtest_filter='CloseBoxOnTheDesktop.*Idle*' 2> /dev/null | tee "$work/close.txt" |
  grep '^the close box' || true
grep -q '^\[  PASSED  \] 1 test' "$work/close.txt" || over "close box"
while read -r line; do
  ms=$(echo "$line" | awk '{print $(NF - 1)}')
  if [ "$ms" -gt 1000 ]; then
    echo "  $line: OVER THE LIMIT of 1000 ms"
    over "close box"
  fi
done < <(grep '^the close box' "$work/close.txt")

echo "== start-up (15 alternated rounds each; medians, ranges in brackets)"
"$build/bench/map_time" 15 "$build/bench/bare_window" "$work/luminacle3" | tee "$work/start.txt"
field() { awk -v k="$2" -v row="$1" 'NR == row {for (i = 1; i < NF; ++i) if ($i == k) {print $(i + 1); exit}}' "$work/start.txt"; }
ratio_check "start-up, exec to the map" "$(field 2 map)" "$(field 1 map)" 1.5
ratio_check "start-up, exec to the first complete paint" "$(field 2 paint)" "$(field 1 paint)" 1.1
ratio_check "start-up, CPU time by 1.5 s" "$(field 2 cpu)" "$(field 1 cpu)" 1.3
ratio_check "start-up, proportional memory (PSS)" "$(field 2 pss)" "$(field 1 pss)" 1.3
echo "  (private memory, which other programs do not share: game $(field 2 uss) KiB, bare window $(field 1 uss) KiB)"

echo "== idle cost: three rounds of six pairs side by side, two windows of 3 s each (CPU time of the whole process, ms)"
# A pair is a game and a bare window at the same zoom, started together and kept on one processor
# of their own (taskset), so that the two always run under the same conditions: what else runs
# there, its caches, its clock. Six pairs run at once, on six processors. A program's start
# decides things that bias each of its windows alike: the phase of its 10 ms timer, which decides
# whether its 50 and 75 ms timers share its wake-ups or wake it on their own (some 110 or 127
# wake-ups a second for the same work), and which of the two runs first when their timers fall
# due together, finding the other's Qt warm in the caches. So the pairs are started anew in each
# of three rounds: eighteen such draws, and the median of their thirty-six windows counts.
pairs=6 rounds=3 windows=2
cpus=()
for ((k = 0; k < pairs; ++k)); do cpus+=($((k * $(nproc) / pairs))); done
# The processor time of every thread of the process, in ms (to the microsecond), and its threads.
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{t += $1} END {printf "%.3f", t / 1e6}'; }
threads() { ls /proc/"$1"/task 2> /dev/null | tr '\n' ' '; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' /proc/"$1"/task/"$1"/status 2> /dev/null; }
idle() {  # name zoom [script lines...]
  local name=$1 zoom=$2 p i k r bares games b0 g0 t0 w0 ratios=() rows=() b g bw gw b1 g1 gone=0
  shift 2
  for ((k = 0; k < pairs; ++k)); do rows[k]=""; done
  for ((r = 0; r < rounds; ++r)); do
    bares=() games=()
    for ((p = 0; p < pairs; ++p)); do
      rm -rf "$work/idle$p" && mkdir "$work/idle$p" && cp -r "$work/luminacle3" "$work/dat" "$work/cg" "$work/idle$p/"
      printf '%s\n' "$@" > "$work/idle$p/script.txt"
      taskset -c "${cpus[$p]}" "$build/bench/bare_window" "$zoom" > /dev/null 2>&1 &
      bares+=($!)
      taskset -c "${cpus[$p]}" "$work/idle$p/luminacle3" --seed 1 --zoom "$zoom" --input "$work/idle$p/script.txt" \
        > /dev/null 2>&1 &
      games+=($!)
    done
    started+=("${bares[@]}" "${games[@]}")
    sleep 6  # the scripts played, their messages typed
    for ((i = 0; i < windows; ++i)); do
      b0=() g0=() t0=() w0=()
      for ((k = 0; k < pairs; ++k)); do
        b0+=($(cpu_ms ${bares[$k]})) g0+=($(cpu_ms ${games[$k]}))
        t0+=("$(threads ${bares[$k]})/$(threads ${games[$k]})") w0+=("$(wakes ${bares[$k]}) $(wakes ${games[$k]})")
      done
      sleep 3
      for ((k = 0; k < pairs; ++k)); do
        b=$(awk -v a="$(cpu_ms ${bares[$k]})" -v z="${b0[$k]}" 'BEGIN {printf "%.1f", a - z}')
        g=$(awk -v a="$(cpu_ms ${games[$k]})" -v z="${g0[$k]}" 'BEGIN {printf "%.1f", a - z}')
        read -r bw gw <<< "$(wakes ${bares[$k]}) $(wakes ${games[$k]})"
        read -r b1 g1 <<< "${w0[$k]}"
        # A thread that ended takes its time out of the sum: such a window is not counted.
        if [ "$(threads ${bares[$k]})/$(threads ${games[$k]})" != "${t0[$k]}" ]; then
          gone=$((gone + 1))
          continue
        fi
        ratios+=("$(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.3f", g / (b > 0 ? b : 1)}') $b $g")
        rows[k]+="$g/$b ($(((gw - g1) / 3))/$(((bw - b1) / 3)))  "
      done
    done
    kill -9 "${bares[@]}" "${games[@]}" 2> /dev/null || true
    wait "${bares[@]}" "${games[@]}" 2> /dev/null || true
    for ((k = 0; k < pairs; ++k)); do rows[k]+="| "; done
  done
  echo "  $name at x$zoom, game/bare window per 3 s, ms (the main threads' wake-ups a second), pair by pair, round by round:"
  for ((k = 0; k < pairs; ++k)); do echo "    processor ${cpus[$k]}: ${rows[$k]}"; done
  if ((gone)); then echo "  ($gone windows not counted: a thread ended in them)"; fi
  read -r _ b g < <(printf '%s\n' "${ratios[@]}" | sort -n | awk '{r[NR] = $0} END {print r[int((NR + 1) / 2)]}')
  echo -n "  the median of ${#ratios[@]} windows: "
  ratio_check "idle cost, $name at x$zoom" "$g" "$b" 1.15
}
# Every panel at x1 and x4, the start panel at every zoom.
for z in 1 4; do
  idle "start panel" "$z" "wait 1"
  idle "map panel" "$z" "click Button39"
  idle "dungeon panel" "$z" "click Button39" "click map2"
  idle "town (the shop)" "$z" "click Button39" "click Button14"
  idle "battle panel" "$z" "click Button39" "click map2" "click Button27" "click Button27" "click Button27" "click Button27"
done
for z in 2 3; do idle "start panel" "$z" "wait 1"; done

echo "== typing"
"$build/bench/bare_typewriter" > "$work/bare_typing.txt" 2> /dev/null || over "typing frame"
"$build/bench/typing_bench" 2> /dev/null | tee "$work/typing.txt" | grep -v '^x[0-9] ' || over "typing"
for z in 1 2 3 4; do
  read -r _ _ gc _ gw _ steps < <(grep "^x$z " "$work/typing.txt")
  read -r _ _ bc _ bw _ _ < <(grep "^x$z " "$work/bare_typing.txt")
  echo "  a typing frame at x$z, median of $steps steps: game ${gc} us CPU / ${gw} us wall, bare typewriter ${bc} / ${bw} us"
  ratio_check "typing frame at x$z, CPU time" "$gc" "$bc" 1.2
  ratio_check "typing frame at x$z, wall time" "$gw" "$bw" 1.2
done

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
