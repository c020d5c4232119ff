#!/usr/bin/env bash
# Sets up what is missing, builds everything (tests and benchmarks) into build/
# and runs every test; then runs the Qt-free tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and the whole
# tree once more built by clang (build-clang/). A compiler warning fails every
# build here. The window tests run on Qt's offscreen platform; the end-to-end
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

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZOLVENA_UI=OFF -DZOLVENA_BENCH=OFF -DZOLVENA_SANITIZE=ON -DZOLVENA_WERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

# The other compiler finds what g++ lets pass: the whole tree, the window and
# the plugins too; its tests but the end-to-end ones, which the first build ran.
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVENA_BENCH=OFF -DZOLVENA_WERROR=ON
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs" --timeout 600 -LE e2e
