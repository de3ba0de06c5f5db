#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang and runs every
# target for SECONDS (default 60), all at once, one process each.
#   ./fuzz.sh [SECONDS] [TARGET...]      e.g. ./fuzz.sh 900 fuzz_formula
# Each target grows its own working corpus in build/fuzz/corpus/<target>,
# seeded from fuzz/corpus/<name>; a crashing input is kept in
# build/fuzz/findings/<target>/ and the log in build/fuzz/logs/<target>.log.
# Exits non-zero when any target crashed, leaked, hung or did not build.
set -uo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
lumatra_install_deps clang libclang-rt-dev || exit 1

seconds=${1:-60}
shift || true
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMATRA_FUZZ=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null || exit 1
cmake --build build/fuzz --target "${targets[@]}" || exit 1

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

pids=()
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  work=build/fuzz/corpus/$t
  findings=build/fuzz/findings/$t
  mkdir -p "$work" "$findings" build/fuzz/logs
  # A hang of 10 s on one input counts as a finding too, and so does a
  # process above 1.5 GB: fuzz_projectpaint bounds the pixels of an input,
  # so a load or paint that takes more time or memory than they need
  # follows some key's value.
  build/fuzz/fuzz/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" >"build/fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
echo "=== Fuzz runs of $seconds s"
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  wait "${pids[$i]}"
  rc=$?
  log=build/fuzz/logs/$t.log
  runs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  rate=$(grep -m1 '^stat::average_exec_per_sec' "$log" | awk '{print $2}')
  size=$(find "build/fuzz/corpus/$t" -type f | wc -l)
  if [ $rc -eq 0 ]; then
    echo "$t: ${runs:-?} inputs (${rate:-?}/s), corpus $size files: no finding"
  else
    status=1
    echo "$t: FINDING (exit $rc) after ${runs:-?} inputs; see $log and build/fuzz/findings/$t/"
    grep -m3 -E 'ERROR|SUMMARY|deadly|Test unit written' "$log" | sed 's/^/  /'
  fi
done
exit $status
