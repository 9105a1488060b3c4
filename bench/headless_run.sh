#!/usr/bin/env bash
# Times a headless run of a script that plays: the first 1,000 events of the bot's recording (a new
# hero walking, fighting, resting and shopping; tests/bot/bot.py), its snapshots left out. Every
# event of it is applied (the run fails on a refused one). Three runs as whole processes; fails
# when the median is 1 s or more.
# Usage: bench/headless_run.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [ ! -x "$build/luminacle3" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$build" --target luminacle3 > /dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/luminacle3" "$build/dat" "$build/cg" "$work/"
rm -f "$work"/dat/my.dat*  # the bot starts a new hero
python3 tests/bot/bot.py --exe "$work/luminacle3" --record "$work/bot.txt" > /dev/null
# The first 1,000 events, not cut between a question and its answer.
awk '!/^(#|snapshot$)/ {
       if (n >= 1000 && $1 != "answer") exit
       print; n++
     }' "$work/bot.txt" > "$work/script.txt"
events=$(wc -l < "$work/script.txt")

times=()
for i in 1 2 3; do
  rm -f "$work"/dat/my.dat* "$work/t.jsonl"
  t0=$(date +%s%N)
  "$work/luminacle3" --headless --seed 20261218 --input "$work/script.txt" --transcript "$work/t.jsonl" > /dev/null
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | sed -n 2p)
applied=$(grep -c '"input"' "$work/t.jsonl" || true)
refused=$(grep -c '"refused"' "$work/t.jsonl" || true)
texts=$(grep -c '"text"' "$work/t.jsonl" || true)
echo "headless run of $events events of the bot's play ($applied applied, $refused refused, $texts messages):" \
     "median ${median} ms, range $(echo "$sorted" | head -1)-$(echo "$sorted" | tail -1) ms (limit 1000 ms)"
if [ "$refused" -ne 0 ] || [ "$applied" -ne "$events" ]; then
  echo "NOT EVERY EVENT WAS APPLIED"
  exit 1
fi
if [ "$median" -ge 1000 ]; then
  echo "OVER THE LIMIT"
  exit 1
fi
