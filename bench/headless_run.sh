#!/usr/bin/env bash
# Times a headless run of a 1,000-event script (navigation, area entries and walks with their
# messages and animations) as a whole process, three runs, and fails when the median is 1 s or more.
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
rm -f "$work/dat/my.dat"  # a new hero every run
{
  echo "click Button1"
  n=1
  while [ $n -lt 1000 ]; do
    for e in "click Button14" "click Button15" "click BitBtn3" "track 0" "click BitBtn2" "click map2" \
             "click Button27" "click Button27" "click Button27" "click Button16" "click Button16" \
             "click Button16" "click Button50" "snapshot"; do
      [ $n -lt 1000 ] || break
      echo "$e"
      n=$((n + 1))
    done
  done
} > "$work/script.txt"
[ "$(wc -l < "$work/script.txt")" -eq 1000 ]

times=()
for i in 1 2 3; do
  rm -f "$work/dat/my.dat" "$work/t.jsonl"
  t0=$(date +%s%N)
  "$work/luminacle3" --headless --seed "$i" --input "$work/script.txt" --transcript "$work/t.jsonl" > /dev/null
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | sed -n 2p)
applied=$(grep -c '"input"' "$work/t.jsonl" || true)
texts=$(grep -c '"text"' "$work/t.jsonl" || true)
echo "headless run of 1000 events ($applied applied, $texts messages in the last run): median ${median} ms," \
     "range $(echo "$sorted" | head -1)-$(echo "$sorted" | tail -1) ms (limit 1000 ms)"
if [ "$median" -ge 1000 ]; then
  echo "OVER THE LIMIT"
  exit 1
fi
