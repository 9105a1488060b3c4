#!/usr/bin/env bash
# Sets everything up, builds the game and its tests (with the address and undefined-behaviour
# sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMINACLE3_SANITIZE=ON > /dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure -j "$(nproc)")
# The fuzz targets of every reader of an outside file, built with clang and run briefly over
# their corpus (a few seconds each).
cmake -S . -B build-fuzz -G Ninja -DLUMINACLE3_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz
cd build-fuzz
ctest --output-on-failure -j "$(nproc)"
