#!/usr/bin/env bash
# Sets everything up, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMINACLE3_TESTS=OFF > /dev/null
cmake --build build --target luminacle3
exec ./build/luminacle3
