#!/usr/bin/env bash
# Sets up what is missing, builds everything (tests and benchmarks) into build/
# and runs every test; then builds the whole tree, the window and the plugins
# too, once more with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-clang/) and runs its tests but the
# end-to-end ones. A compiler warning fails every build here. The window tests run on Qt's offscreen platform; the end-to-end
# tests start their own X server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# The tests bring their own screen (offscreen or their own X server), runtime
# folder and locale; what the caller's desktop sets for Qt must not reach them.
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVENA_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# The other compiler finds what g++ lets pass, and the sanitizers what the
# tests let pass: the store, the tables and the window alike. The end-to-end
# tests, which play the installed program, ran in the first build.
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Debug -DZOLVENA_BENCH=OFF -DZOLVENA_SANITIZE=ON \
  -DZOLVENA_WERROR=ON
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs" --timeout 600 -LE e2e
