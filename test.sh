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
timings=()
tools/check_layers.sh || failed+=("layer check")

stage() { # name build-dir ctest-args -- cmake-args [-- build-args]
  local name=$1 dir=$2; shift 2
  local ctest_args=() cmake_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  echo "=== $name build"
  local start=$SECONDS
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${cmake_args[@]}" >/dev/null ||
    ! cmake --build "$dir" -j "$jobs" "$@"; then
    failed+=("$name (build)"); return
  fi
  timings+=("$name build: $((SECONDS - start)) s")
  echo "=== $name tests"
  start=$SECONDS
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 "${ctest_args[@]}" || failed+=("$name")
  timings+=("$name tests: $((SECONDS - start)) s")
}

# The normal build is the plain release build (-O3 -DNDEBUG, every file on
# its own) with line tables (-g1), all a failure's backtrace needs: some of
# GCC's warnings (-Wmaybe-uninitialized) come only from the optimiser at
# -O3, and a batch would hide a file that needs a neighbour's includes.
# Batches at -O2 with every file parsed once more on its own took as much
# CPU time.
stage normal build/test -- -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 \
  -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_TESTS=OFF -DLUMATRA_UNITY_LIBS=OFF

# Clang's warnings come from its front end, so clang only parses: each
# compile command of a clang release build, batched as below (a file that
# several programs share once), run with -fsyntax-only. The commands are run
# here, not by ninja, which would build the libraries first.
clang_parse() {
  echo "=== clang parse"
  local start=$SECONDS dir=build/clang
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DLUMATRA_BENCH=ON -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON >/dev/null; then
    failed+=("clang parse"); return
  fi
  ninja -C "$dir" -t commands | grep -E -- ' -c [^ ]+$' | grep -vE -- ' -c [^ ]*_autogen/' | awk '!seen[$NF]++' |
    sed -E 's#^[^ ]*ccache ##' >"$dir/parse-commands"
  # No command found would pass without a look.
  if [ ! -s "$dir/parse-commands" ] ||
    ! (cd "$dir" && xargs -d '\n' -P "$jobs" -n 1 sh -c 'eval "$1 -fsyntax-only"' sh <parse-commands); then
    failed+=("clang parse")
  fi
  timings+=("clang parse: $((SECONDS - start)) s")
}
clang_parse

# The sanitizer builds compile the test files and the library files in
# batches (LUMATRA_UNITY_TESTS, LUMATRA_UNITY_LIBS): that takes less than
# half the CPU time.
# The browser and load runs (Chromium, wrk) take seconds of real time; the
# sanitizers would only stretch them, so they run in the normal build.
stage sanitizers build/asan -LE '^browser$' -- -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DLUMATRA_SANITIZE=ON -DLUMATRA_BENCH=OFF -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON
# Everything with threads: channel core, the GUI-thread dispatcher, ports,
# instruments, the web visualisation and the shell's posted events.
# Only the test programs of those labels are built.
stage threads build/tsan -L '^(core|widgets|ports|instruments|webvisu|shell)$' \
  -- -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DLUMATRA_TSAN=ON \
  -DLUMATRA_BENCH=OFF -DLUMATRA_UNITY_TESTS=ON -DLUMATRA_UNITY_LIBS=ON \
  -- --target test_core test_widgets test_ports test_instruments test_webvisu test_shell

printf '%s\n' "${timings[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All test runs passed."
