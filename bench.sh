#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs each; prints one line per goal:
#   name: FIGURE UNIT (goal GOAL) met|MISSED
# A goal without a figure (its benchmark failed, skipped or was filtered out)
# and every goal of a program that did not finish count as MISSED; the
# script exits non-zero when any goal is MISSED.
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=...).
# LUMATRA_JOBS limits the build's parallel jobs (default: every core).
set -uo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
lumatra_install_deps || exit 1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMATRA_BENCH=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null ||
  exit 1
progs=()
for src in bench/bench_*.cpp; do progs+=("$(basename "$src" .cpp)"); done
cmake --build build/bench -j "${LUMATRA_JOBS:-$(nproc)}" --target "${progs[@]}" || exit 1
export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for name in "${progs[@]}"; do
  prog=build/bench/bench/$name
  echo "=== $(basename "$prog")"
  out=$("$prog" --benchmark_min_time=0.5 --benchmark_color=false "$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g')
  rc=$?
  printf '%s\n' "$out"
  goals=$(printf '%s\n' "$out" | grep -E '\(goal .*\) (met|MISSED)$')
  [ -n "$goals" ] && while IFS= read -r line; do summary+=("$line"); done <<<"$goals"
  if [ $rc -ne 0 ]; then
    status=1
    # Exit status 2 means goals were missed and printed; anything else means
    # the program did not get as far as its goals.
    [ $rc -eq 2 ] || summary+=("$(basename "$prog"): exited with status $rc before its goals: MISSED")
  fi
done
echo
echo "=== Goals"
printf '%s\n' "${summary[@]}"
if printf '%s\n' "${summary[@]}" | grep -q 'MISSED$'; then status=1; fi
exit $status
