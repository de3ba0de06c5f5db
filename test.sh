#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build and an AddressSanitizer + UndefinedBehaviorSanitizer build; the
# threaded tests also run under ThreadSanitizer. The benchmarks are built in
# the normal build only (so they keep compiling) and run by ./bench.sh.
# Every build stops on a warning; clang parses every file for its warnings.
# LUMATRA_JOBS limits the parallel jobs (default: every core).
set -uo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
lumatra_install_deps || exit 1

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

build() { # name build-dir cmake-args [-- build-args]
  local name=$1 dir=$2; shift 2
  local cmake_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  echo "=== $name build"
  local start=$SECONDS
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${cmake_args[@]}" >/dev/null ||
    ! cmake --build "$dir" -j "$jobs" "$@"; then
    echo "$name (build)" >>"$status"; return 1
  fi
  echo "$name build: $((SECONDS - start)) s" >>"$times"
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
  if ! wait "$beside_pid" || [ "${1:-}" != -q ]; then cat "$beside_log"; fi
  rm -f "$beside_log"
}

status=$(mktemp) times=$(mktemp)
trap 'rm -f "$status" "$times"' EXIT

# The normal build is the plain release build (-O3 -DNDEBUG, every file on
# its own) with line tables (-g1), all a failure's backtrace needs: some of
# GCC's warnings (-Wmaybe-uninitialized) come only from the optimiser at
# -O3, and a batch would hide a file that needs a neighbour's includes.
# Batches at -O2 with every file parsed once more on its own took as much
# CPU time, and so did precompiled headers (GCC 12 loads a 200 MB image).
normal_built=0
build normal build/test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 \
  -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_TESTS=OFF -DLUMATRA_UNITY_LIBS=OFF && normal_built=1

# Clang's warnings come from its front end, so clang only parses: each
# compile command of a clang release build, batched as below (a file that
# several programs share once), run with -fsyntax-only. The commands are run
# here, not by ninja, which would build the libraries first. It runs while
# the normal build's tests wait.
clang_parse() {
  echo "=== clang parse"
  local start=$SECONDS dir=build/clang
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON >/dev/null; then
    echo "clang parse" >>"$status"; return 1
  fi
  ninja -C "$dir" -t commands | grep -E -- ' -c [^ ]+$' | grep -vE -- ' -c [^ ]*_autogen/' | awk '!seen[$NF]++' |
    sed -E 's#^[^ ]*ccache ##' >"$dir/parse-commands"
  # The Qt, gtest and standard headers, parsed once into a precompiled
  # header: half the CPU time. Only clang's warnings come from here, and
  # those headers warn nothing; the normal build checks that every file has
  # its includes. It is made without the test programs' QT_TESTCASE_*
  # macros, which name their own build folders; a file built without
  # -fPIC cannot use it.
  printf '#include <%s>\n' algorithm functional memory string vector QApplication QWidget QPainter QImage \
    QLabel QTest gtest/gtest.h >"$dir/parse-pch.h"
  local pch_cmd
  pch_cmd=$(grep -m1 -F -- '/QtTest ' "$dir/parse-commands" | sed -E 's# -DQT_TESTCASE_[A-Z]+=[^ ]*##g; s# -o [^ ]+ -c [^ ]+$##')
  rm -f "$dir/parse-pch.pch"
  [ -n "$pch_cmd" ] && (cd "$dir" && eval "$pch_cmd -x c++-header parse-pch.h -o parse-pch.pch")
  # No command found would pass without a look.
  if [ ! -s "$dir/parse-commands" ] ||
    ! (cd "$dir" && xargs -d '\n' -P "$jobs" -n 1 sh -c '
      case "$1" in *" -fPIC "*) [ -f parse-pch.pch ] && set -- "$1 -include-pch parse-pch.pch" ;; esac
      eval "$1 -fsyntax-only"' sh <parse-commands); then
    echo "clang parse" >>"$status"; return 1
  fi
  echo "clang parse: $((SECONDS - start)) s" >>"$times"
}
if [ $normal_built = 1 ]; then
  beside clang_parse
  run_tests normal build/test
  finish_beside
else
  clang_parse
fi

# The sanitizer builds compile the test files and the library files in
# batches (LUMATRA_UNITY_TESTS, LUMATRA_UNITY_LIBS): that takes less than
# half the CPU time. Both at -O0: -O1 took a third to a half longer to
# build and won back only a tenth to a fifth of that in the tests (the
# sanitizers check every access at either level).
# The browser and load runs (Chromium, wrk) take seconds of real time; the
# sanitizers would only stretch them, so they run in the normal build.
# Everything with threads also runs under ThreadSanitizer: channel core, the
# GUI-thread dispatcher, ports, instruments, the web visualisation and the
# shell's posted events. Only the test programs of those labels are built,
# while the sanitizer build's tests run.
tsan_build() {
  build threads build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" \
    -DLUMATRA_TSAN=ON -DLUMATRA_BENCH=OFF -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON \
    -- --target test_core test_widgets test_ports test_instruments test_webvisu test_shell
}
if build sanitizers build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DLUMATRA_SANITIZE=ON -DLUMATRA_BENCH=OFF -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON; then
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
