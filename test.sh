#!/usr/bin/env bash
# Sets everything up, builds the game and its tests (with the address and undefined-behaviour
# sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMINACLE3_SANITIZE=ON > /dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure -j "$(nproc)"
