#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs each; prints one line per goal:
#   name: FIGURE UNIT (goal GOAL) met|MISSED
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=...).
set -uo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
lumatra_install_deps libmuparser-dev || exit 1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMATRA_BENCH=ON >/dev/null || exit 1
cmake --build build/bench || exit 1
export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for src in bench/bench_*.cpp; do
  prog=build/bench/bench/$(basename "$src" .cpp)
  echo "=== $(basename "$prog")"
  out=$("$prog" --benchmark_min_time=0.5 --benchmark_color=false "$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g')
  rc=$?
  printf '%s\n' "$out"
  while IFS= read -r line; do summary+=("$line"); done < <(printf '%s\n' "$out" | grep -E '\(goal .*\) (met|MISSED)$')
  [ $rc -eq 0 ] || status=1
done
echo
echo "=== Goals"
printf '%s\n' "${summary[@]}"
exit $status
