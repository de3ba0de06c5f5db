#!/usr/bin/env bash
# Runs the whole ./test.sh N times in a row while the machine is loaded to
# twice its cores (stress-ng), and prints each run's result: the tests must
# hold on a busy machine. Not part of CI.
#   tools/stress-test.sh N
# LUMATRA_STRESS_CPUS sets the number of busy workers (default: twice the
# cores); each run's load stops after LUMATRA_STRESS_SECONDS (default 5400).
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:?usage: tools/stress-test.sh N}
. tools/deps.sh
lumatra_install_deps stress-ng || exit 1

workers=${LUMATRA_STRESS_CPUS:-$(($(nproc) * 2))}
limit=${LUMATRA_STRESS_SECONDS:-5400}
logs=$(mktemp -d)
load=''
trap '[ -n "$load" ] && kill "$load" 2>/dev/null' EXIT

results=()
failed=0
for i in $(seq "$runs"); do
  stress-ng --cpu "$workers" --timeout "${limit}s" --quiet &
  load=$!
  start=$SECONDS
  ./test.sh >"$logs/run$i.log" 2>&1
  rc=$?
  kill "$load" 2>/dev/null
  wait "$load" 2>/dev/null
  load=''
  if [ "$rc" -eq 0 ]; then verdict=passed; else verdict=FAILED; failed=$((failed + 1)); fi
  line="run $i: $verdict in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s, log $logs/run$i.log"
  results+=("$line")
  echo "$line"
  grep -E '^(FAILED:|All test runs passed)|tests passed|^\s+[0-9]+ - .*\(' "$logs/run$i.log" | grep -v '(Skipped)' | sed 's/^/  /' || true
done
printf '%s\n' "${results[@]}"
[ "$failed" -eq 0 ]
