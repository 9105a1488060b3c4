#!/usr/bin/env bash
# The long soak: a headless bot plays 100,000 events of random legal input from a new hero in a
# build with the address and undefined-behaviour sanitizers, checking the game after every event.
# Prints the time and events per second; on a broken invariant or a sanitizer report, the seed and
# the last events, and exits with 1.
# Usage: bench/soak.sh [events] [seed] [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-100000}
seed=${2:-1}
build=${3:-build-soak}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMINACLE3_SANITIZE=ON > /dev/null
cmake --build "$build" -j8 --target soak table_files cg_files wav_files > /dev/null
# Text on the battle picture is drawn with real fonts: without a display Qt draws offscreen.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
"$build/bench/soak" "$events" "$seed" "$build"
