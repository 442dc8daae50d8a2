#!/usr/bin/env bash
# Runs every test program under build/tests as a whole (all its cases in one process, in a
# shuffled order), several programs at a time. ctest runs each case in its own process; this shows
# that the cases also hold one after another, in any order. CI runs this one pass.
# With --thorough (for whoever changes tests) each program runs in its written order, then
# shuffled and repeated twice.
# Usage: tools/run-tests-whole.sh [--thorough] [build folder]   Exits non-zero when any run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
thorough=0
if [[ "${1:-}" == --thorough ]]; then
  thorough=1
  shift
fi
build="$(realpath "${1:-build}")"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
export QT_QPA_PLATFORM=offscreen
export QUB_BIN_DIR="$build/bin"
# As ctest sets them for the sanitizer build of the decoders.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run() {  # program, then its extra arguments
  local prog="$1" name log
  shift
  name="$(basename "$prog")${1:+-${1#--gtest_}}${2:+-${2#--gtest_}}"
  log="$logs/$name.log"
  # A program that hangs is ended and shown with the case it was in (its log's last lines); the
  # bound is several times what the slowest program takes on a busy machine of two cores.
  if timeout -k 30 1200 "$prog" "$@" >"$log" 2>&1; then
    echo "ok      $name"
  else
    local rc=$?
    echo "FAILED  $name (exit $rc$( ((rc == 124)) && echo ', ended after 1200 s'))"
    grep -E '^\[  FAILED  \]' "$log" | sort -u | head -n 40
    tail -n 60 "$log"
    return 1
  fi
}
export -f run
export logs

programs=()
for p in "$build"/tests/test_*; do
  [[ -f "$p" && -x "$p" ]] && programs+=("$p")
done
[[ ${#programs[@]} -gt 0 ]] || { echo "no test programs in $build/tests" >&2; exit 1; }

jobs="$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))"
status=0
if ((thorough)); then
  printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$@"' _ {} || status=1
  printf '%s\n' "${programs[@]}" |
    xargs -P "$jobs" -I{} bash -c 'run "$@" --gtest_shuffle --gtest_repeat=2' _ {} || status=1
else
  printf '%s\n' "${programs[@]}" |
    xargs -P "$jobs" -I{} bash -c 'run "$@" --gtest_shuffle' _ {} || status=1
fi
exit $status
