#!/usr/bin/env bash
# Draws the screenshots the AppStream metainfo shows (dist/screenshots/*.png): the built game at
# ×1 on a screen of its own (Xvfb), played from a new hero by an input script, its window taken
# with ImageMagick's import once the script has played.
# Usage: tools/screenshots.sh [build-folder] [out-folder]   (defaults: build, dist/screenshots)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
out=$(mkdir -p "${2:-$src/dist/screenshots}" && cd "${2:-$src/dist/screenshots}" && pwd)
work=$(mktemp -d)
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x600x24 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=:$(cat "$work/display")

shoot() {  # name, input script
  rm -rf "$work/game" && mkdir "$work/game"
  cp -r "$build/luminacle3" "$build/dat" "$build/cg" "$work/game/"
  rm -f "$work/game/dat/my.dat"*
  printf '%b' "$2" > "$work/game/input.txt"
  (cd "$work/game" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$work/config" DISPLAY="$display" \
    SDL_AUDIODRIVER=dummy ./luminacle3 --seed 1 --zoom 1 --input input.txt) &
  local game=$!
  sleep 4
  local id
  id=$(xwininfo -display "$display" -root -tree | awk '/\("luminacle3" "luminacle3"\)/ {print $1; exit}')
  import -display "$display" -window "$id" "$out/$1.png"
  kill -TERM $game
  wait $game || true
  echo "$out/$1.png"
}

shoot start 'wait 1500\n'
shoot map 'wait 500\nclick Button1\nwait 1500\n'
