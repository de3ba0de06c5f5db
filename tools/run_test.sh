#!/usr/bin/env bash
# Runs one test program for CTest and fails it for what its status alone
# would not show:
# - it ended before its cases finished, with status 0 (an exit(0) in a case
#   or in the code under test): gtest keeps the file TEST_PREMATURE_EXIT_FILE
#   while its cases run, and the test programs write the running case's
#   name into it (tests/common/running_case.h; the fuzz replays their input);
# - it left something in its temporary folder: each run gets an empty one of
#   its own as TMPDIR, which must be empty again at the end. Qt keeps its
#   runtime folder there when the session has none: each run gets one of
#   its own beside it.
#   tools/run_test.sh PROGRAM [ARGS...]
set -u
own=$(mktemp -d "${TMPDIR:-/tmp}/lumatra-test.XXXXXX") || exit 1
mkdir "$own/tmp" && mkdir -m 700 "$own/runtime" || exit 1
trap 'rm -rf "$own"' EXIT
TMPDIR=$own/tmp XDG_RUNTIME_DIR=$own/runtime TEST_PREMATURE_EXIT_FILE=$own/running "$@"
rc=$?
if [ -e "$own/running" ]; then
  echo "run_test.sh: $1 ended with status $rc before its cases finished, in: $(head -c 300 "$own/running")" >&2
  [ $rc -eq 0 ] && rc=1
fi
left=$(cd "$own/tmp" && find . -mindepth 1 -maxdepth 3 | sed 's#^\./##' | head -n 20)
if [ -n "$left" ]; then
  echo "run_test.sh: $1 left this behind in its temporary folder:" >&2
  printf '%s\n' "$left" | sed 's/^/  /' >&2
  [ $rc -eq 0 ] && rc=1
fi
exit $rc
