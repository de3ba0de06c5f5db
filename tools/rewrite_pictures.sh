#!/usr/bin/env bash
# Draws the picture references anew on purpose: builds test_pictures in
# build/test and writes every picture that differs from its reference (or
# has none) into tests/pictures/refs. Arguments go to the test program
# (e.g. --gtest_filter=Pictures.Switch). A commit that changes a reference
# says which and why.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
lumatra_ccache_env
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-g1 -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_TESTS=OFF -DLUMATRA_UNITY_LIBS=OFF >/dev/null
cmake --build build/test -j "${LUMATRA_JOBS:-$(nproc)}" --target test_pictures
LUMATRA_PICTURES_REWRITE=1 build/test/test_pictures "$@"
