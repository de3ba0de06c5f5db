#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build (GCC) and an AddressSanitizer + UndefinedBehaviorSanitizer build
# (clang); the threaded tests also run under ThreadSanitizer. The benchmarks
# are compiled (so they keep compiling) and run by ./bench.sh. Every build
# stops on a warning.
# LUMATRA_JOBS limits the parallel jobs (default: every core).
set -uo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
lumatra_install_deps libclang-rt-dev || exit 1

jobs=${LUMATRA_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp"

failed=()
tools/check_layers.sh || failed+=("layer check")

# The test programs wait on sockets, timers and child processes more than
# they compute (a stage's tests keep about a third of the cores busy), so
# CTest runs twice as many at once as there are jobs.
test_jobs=$((jobs * 2))

# Set for what clang compiles: its memory comes from malloc, which asks for
# transparent huge pages with this (where the kernel gives them only on
# request), and clang then took a sixth to a quarter less CPU time, spent on
# the page faults of small pages. GCC's own allocator does not ask.
clang_env=(GLIBC_TUNABLES=glibc.malloc.hugetlb=1)
build_env=()
build() { # name build-dir cmake-args [-- build-args]
  local name=$1 dir=$2; shift 2
  local cmake_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  echo "=== $name build"
  local start=$SECONDS stats=$PWD/$dir/ccache-stats.log
  rm -f "$stats"
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${cmake_args[@]}" >/dev/null ||
    ! env "${build_env[@]}" CCACHE_STATSLOG="$stats" cmake --build "$dir" -j "$jobs" "$@"; then
    echo "$name (build)" >>"$status"; return 1
  fi
  echo "$name build: $((SECONDS - start)) s$(cache_hits "$stats")" >>"$times"
}

# How many of a build's compiles ccache answered, from its log of them.
cache_hits() { # stats-log
  [ -f "$1" ] || return 0
  awk '/^# / { n++ } /^(direct|preprocessed)_cache_hit$/ { h++ }
    END { if (n) printf ", %d of %d compiles from the cache (%.1f %%)", h, n, 100 * h / n }' "$1"
}

run_tests() { # name build-dir ctest-args
  local name=$1 dir=$2; shift 2
  echo "=== $name tests"
  local start=$SECONDS
  ctest --test-dir "$dir" --output-on-failure -j "$test_jobs" --timeout 300 "$@" || echo "$name" >>"$status"
  echo "$name tests: $((SECONDS - start)) s" >>"$times"
}

# Runs "$@" in the background with its output in a log, for what may run
# while a stage's tests wait. finish_beside waits for it and prints the log,
# with -q only when it failed.
beside_pid='' beside_log=''
beside() {
  beside_log=$(mktemp)
  "$@" >"$beside_log" 2>&1 &
  beside_pid=$!
}
finish_beside() {
  local rc=0
  wait "$beside_pid" || rc=1
  if [ $rc -ne 0 ] || [ "${1:-}" != -q ]; then cat "$beside_log"; fi
  rm -f "$beside_log"
  return $rc
}

status=$(mktemp) times=$(mktemp)
trap 'rm -f "$status" "$times"' EXIT

# The normal build is the plain release build (-O3 -DNDEBUG) with line
# tables (-g1), all a failure's backtrace needs: some of GCC's warnings
# (-Wmaybe-uninitialized) come only from the optimiser at -O3. It compiles
# the library files a folder to a batch (LUMATRA_UNITY_LIBS) and the test
# files in batches (LUMATRA_UNITY_TESTS), which takes less than half their
# time: at -O3 most of it goes into the Qt, gtest and fixture code that
# every file instantiates again. The AddressSanitizer build below compiles
# each file on its own, so a file that uses what only a neighbour includes
# still fails the run. Precompiled headers took GCC 12 as much CPU time as
# they saved (it loads a 200 MB image).
normal_built=0
build normal build/test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 \
  -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON && normal_built=1

# The sanitizer builds are clang's: it compiles them in half GCC's time, and
# the AddressSanitizer build compiles every target, so its warnings stop the
# run as clang's own. The AddressSanitizer build compiles every file on its
# own and without precompiled headers, so that each shows it has its own
# includes and gets clang's warnings as its own: in a batch, clang reports
# some only for the batch's first file (-Wunused-const-variable) or drops
# them once a later file includes a Qt header (-Wunused-private-field). The
# ThreadSanitizer build batches the library and test files
# (LUMATRA_UNITY_LIBS, LUMATRA_UNITY_TESTS) and precompiles the Qt and
# standard headers (LUMATRA_PCH), which takes a third of the CPU time.
# Both at -O0: -O1 took a third to a half longer to build and won back only a
# tenth to a fifth of that in the tests (the sanitizers check every access
# at either level).
sanitizer_args=(-DCMAKE_CXX_COMPILER=clang++)
# A build folder that GCC configured starts again for clang.
for dir in build/asan build/tsan; do
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
done
# The sanitizer builds leave out the benchmarks, the browser tests and the
# picture maker, which run in the normal build only: the browser and load
# runs (Chromium, wrk) take seconds of real time that the sanitizers would
# only stretch. Clang parses their files (each compile command whose object
# the build did not make) for its warnings; building them took three times
# as long.
parse_unbuilt() { # build-dir
  local dir=$1
  ninja -C "$dir" -t targets all | sed -nE 's#^([^:]+\.o): CXX_COMPILER__.*#\1#p' | grep -v '_autogen/' |
    (cd "$dir" && while IFS= read -r obj; do [ -f "$obj" ] || printf '%s\n' "$obj"; done) |
    xargs -r ninja -C "$dir" -t commands -s | grep -E -- ' -c [^ ]+$' | sed -E 's#^[^ ]*ccache ##' >"$dir/parse-commands"
  # No command found would pass without a look.
  [ -s "$dir/parse-commands" ] &&
    (cd "$dir" && env "${clang_env[@]}" xargs -d '\n' -P "$jobs" -n 1 sh -c 'eval "$1 -fsyntax-only"' sh <parse-commands)
}
asan_build() {
  local build_env=("${clang_env[@]}")
  build sanitizers build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DLUMATRA_SANITIZE=ON -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_LIBS=OFF -DLUMATRA_UNITY_TESTS=OFF "${sanitizer_args[@]}" || return 1
  echo "=== clang parse of the files not built"
  local start=$SECONDS
  if ! parse_unbuilt build/asan; then
    echo "clang parse" >>"$status"; return 1
  fi
  echo "clang parse: $((SECONDS - start)) s" >>"$times"
}
# Everything with threads also runs under ThreadSanitizer: channel core, the
# GUI-thread dispatcher, ports, instruments, the web visualisation and the
# shell's posted events. Only the test programs of those labels are built.
tsan_build() {
  local build_env=("${clang_env[@]}")
  build threads build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" \
    -DLUMATRA_TSAN=ON -DLUMATRA_BENCH=OFF -DLUMATRA_UNITY_LIBS=ON -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_PCH=ON \
    "${sanitizer_args[@]}" \
    -- --target test_core test_widgets test_ports test_instruments test_webvisu test_shell
}

# Each build runs while the previous stage's tests wait.
asan_built=0
if [ $normal_built = 1 ]; then
  beside asan_build
  run_tests normal build/test
  finish_beside -q && asan_built=1
else
  asan_build && asan_built=1
fi
if [ $asan_built = 1 ]; then
  beside tsan_build
  run_tests sanitizers build/asan -LE '^browser$'
  finish_beside -q
else
  tsan_build
fi
if ! grep -qx 'threads (build)' "$status"; then
  run_tests threads build/tsan -L '^(core|widgets|ports|instruments|webvisu|shell)$'
fi

cat "$times"
mapfile -t more <"$status"
failed+=("${more[@]}")
if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test runs passed."
