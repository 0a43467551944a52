#!/usr/bin/env bash
# Sets up, builds and runs every test: the native unit tests, the fuzz
# targets for a bounded time each, the windows-flavour test binaries under
# Wine and the end-to-end scripts. Exits non-zero when anything fails, and
# when Wine could not run the tests at all (a skipped Wine tier is a failure).
# Ends with the time each phase took and one summary line.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${VELMORA_FUZZ_SECONDS:-20}

# Phase times, printed as a table at the end.
phase_names=()
phase_seconds=()
phase_name=""
phase_started=0
phase() {  # phase [NAME]: the running phase ends and NAME (if any) starts
  if [ -n "$phase_name" ]; then
    phase_names+=("$phase_name")
    phase_seconds+=($((SECONDS - phase_started)))
  fi
  phase_name=${1:-}
  phase_started=$SECONDS
}
print_phase_times() {
  phase
  local i total=0
  echo "== phase times"
  for i in "${!phase_names[@]}"; do
    printf '  %-48s %4d min %02d s\n' "${phase_names[$i]}" $((phase_seconds[i] / 60)) $((phase_seconds[i] % 60))
    total=$((total + phase_seconds[i]))
  done
  printf '  %-48s %4d min %02d s\n' "total" $((total / 60)) $((total % 60))
}

phase "set-up"
"$top/scripts/setup.sh" || exit 1

# The shipped runtime is 32-bit: the Wine tier and the end-to-end scripts run
# the i686 build wherever 32-bit programs run (natively, or under emulation),
# and the x86_64 build keeps the end-to-end scripts that cover its own
# differences (its registry view, its extension block). Where 32-bit programs
# cannot run at all, everything runs on the x86_64 build, and the run says so.
how_32bit=$("$top/scripts/wine.sh" --32bit)
echo "32-bit programs: $how_32bit"
if "$top/scripts/wine.sh" --can-run-32bit; then
  wine_flavour=windows
else
  wine_flavour=windows64
  echo "note: the Wine tier and the end-to-end scripts run the x86_64 build, not the shipped i686 one"
fi
# The end-to-end scripts that run on the x86_64 build as well.
x64_scripts=(extension_test.sh registry_services_test.sh)
x64_programs=velmora-runtime,velmora-harness,velmora-drive,velmora-drive-fixture,velmora-test-service,velmora-test-extension,velmora-test-extension-noentry,velmora-pack

# Only what a tier runs: native and fuzz their test programs (and the
# packer), the windows flavour everything (its tests and the programs the
# end-to-end scripts use).
phase "build native"
"$top/scripts/build.sh" native:velmora-tier || exit 1
phase "build windows (i686)"
"$top/scripts/build.sh" windows || exit 1
phase "build windows64 (x86_64)"
if [ $wine_flavour = windows64 ]; then
  "$top/scripts/build.sh" windows64 || exit 1
else
  "$top/scripts/build.sh" "windows64:$x64_programs" || exit 1
fi
phase "build fuzz"
"$top/scripts/build.sh" fuzz:velmora-tier || exit 1

failures=()
passed=0

run_suite() {  # run_suite LABEL COMMAND...
  local label=$1; shift
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1
  local status=$?
  # Wine or its virtual display that fails to start leaves not one line of
  # the suite's own; such a suite (RETRY_UNSTARTED set) runs once more, told.
  if [ $status -ne 0 ] && [ -n "${RETRY_UNSTARTED:-}" ] && ! grep -q '^\[==========\]' "$log"; then
    echo "$label: did not start (exit $status, $(wc -l < "$log") lines of output); running it once more"
    cat "$log"
    "$@" >"$log" 2>&1
    status=$?
  fi
  # GoogleTest's own summary lines, so every runner reports what it ran.
  grep -E '^\[(==========|  PASSED  |  FAILED  )\]|tests? ran|^Summary' "$log" | sed "s|^|$label: |"
  if [ $status -ne 0 ] || ! grep -q '^\[  PASSED  \]' "$log"; then
    echo "$label: FAILED (exit $status); output follows" >&2
    tail -n 80 "$log" >&2
    failures+=("$label")
  else
    passed=$((passed + 1))
  fi
  rm -f "$log"
}

phase "native tests"
echo "== native tests"
while read -r bin; do
  [ -n "$bin" ] && run_suite "native $(basename "$bin")" timeout 900 "$bin"
done < "$top/build/native/test_binaries.txt"

phase "fuzz targets"
echo "== fuzz targets (${fuzz_seconds}s each)"
while read -r bin; do
  [ -z "$bin" ] && continue
  name=$(basename "$bin")
  corpus="$top/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  if "$bin" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 "$corpus" >"$top/build/fuzz/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -Eo 'Done [0-9]+ runs' "$top/build/fuzz/$name.log" | tail -1)"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FAILED; output follows" >&2
    tail -n 60 "$top/build/fuzz/$name.log" >&2
    failures+=("fuzz $name")
  fi
done < "$top/build/fuzz/fuzz_binaries.txt"

phase "Wine tier ($wine_flavour)"
echo "== windows tests under Wine ($wine_flavour)"
wine_ran=0
while read -r bin; do
  [ -z "$bin" ] && continue
  wine_ran=1
  RETRY_UNSTARTED=1 run_suite "wine $(basename "$bin")" timeout 900 "$top/scripts/wine.sh" "$bin"
done < "$top/build/$wine_flavour/test_binaries.txt"
if [ $wine_ran -eq 0 ]; then
  echo "wine: no test binaries were run" >&2
  failures+=("wine tier skipped")
fi

# A window script drives a real desktop on a shared machine; one that fails
# runs once more, and both runs are told. A fault fails both runs; the
# checks the first run failed are repeated at the end either way.
e2e_failed_checks=$(mktemp)
run_e2e() {  # run_e2e SCRIPT RUN [ENV...]: its output shown and kept as $e2e_failed_checks.RUN
  local script=$1 run=$2; shift 2
  env "$@" bash "$script" 2>&1 | tee "$e2e_failed_checks.$run"
  return "${PIPESTATUS[0]}"
}
# run_e2e_script LABEL SCRIPT [ENV...]: the script (again when it failed),
# with ENV (VELMORA_E2E_WINDOWS=... for another build).
run_e2e_script() {
  local name=$1 script=$2; shift 2
  rm -f "$e2e_failed_checks.first" "$e2e_failed_checks.second"
  phase "e2e $name"
  echo "== end-to-end $name"
  if run_e2e "$script" first "$@"; then
    echo "e2e $name: PASSED"
    passed=$((passed + 1))
    return
  fi
  echo "== end-to-end $name, second run (the first failed)"
  if run_e2e "$script" second "$@"; then
    echo "e2e $name: PASSED on the second run"
    passed=$((passed + 1))
    { echo "$name: first run failed, second passed:"; grep -h -B2 -E 'FAIL|failed' "$e2e_failed_checks.first"; } >> "$e2e_failed_checks"
  else
    failures+=("e2e $name")
    { echo "$name: failed twice:"; grep -h -B2 -E 'FAIL|failed' "$e2e_failed_checks.first" "$e2e_failed_checks.second"; } >> "$e2e_failed_checks"
  fi
}
for script in "$top"/tests/e2e/*_test.sh; do
  [ -f "$script" ] || continue
  run_e2e_script "$(basename "$script")" "$script"
done
if [ $wine_flavour = windows ]; then
  for name in "${x64_scripts[@]}"; do
    run_e2e_script "$name (x86_64)" "$top/tests/e2e/$name" VELMORA_E2E_WINDOWS="$top/build/windows64"
  done
fi
rm -f "$e2e_failed_checks.first" "$e2e_failed_checks.second"
if [ -s "$e2e_failed_checks" ]; then
  echo "== end-to-end checks that failed"
  cat "$e2e_failed_checks"
fi
rm -f "$e2e_failed_checks"

print_phase_times
echo "32-bit programs: $how_32bit"

# One closing line in plain form: suites, fuzz targets and end-to-end
# scripts, each counted once.
if [ ${#failures[@]} -ne 0 ]; then
  echo "FAILED: ${failures[*]}" >&2
  echo "$passed passed, ${#failures[@]} failed"
  exit 1
fi
echo "$passed passed, 0 failed"
