#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Lumatra with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
lumatra_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target lumatra
exec build/release/lumatra "$@"
