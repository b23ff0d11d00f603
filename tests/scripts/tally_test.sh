#!/usr/bin/env bash
# The closing line of scripts/test: stages that pass and fail, the tests of
# ctest and of GoogleTest programs counted, and the run's status.
#   tally_test.sh WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/tally.sh"
work=$1
mkdir -p "$work"

fail() { echo "tally: $*" >&2; exit 1; }

ctest_log() {  # passed, failed
  local total=$(($1 + $2))
  echo "1/$total Test #1: abi ....   Passed"
  echo
  echo "$((total ? 100 * $1 / total : 100))% tests passed, $2 tests failed out of $total"
}
gtest_log() {  # passed, failed
  echo "[==========] $(($1 + $2)) tests from 2 test suites ran. (3 ms total)"
  echo "[  PASSED  ] $1 tests."
  if [ "$2" -gt 0 ]; then echo "[  FAILED  ] $2 tests, listed below:"; fi
  return 0
}
# Two programs in one stage (valgrind runs two), the first one passed.
two_gtest_log() { gtest_log 4 0; gtest_log "$1" "$2"; }
none_log() { echo "import: Done 1000 runs in 60 second(s)"; }

# A case: stages given as "name:kind:passed:failed:status", the line and status wanted.
check() {  # wanted line, wanted status, stages...
  local wanted=$1 wanted_status=$2 stage name kind passed failed status line got_status
  shift 2
  tally_start "$work/tally.txt"
  for stage in "$@"; do
    IFS=: read -r name kind passed failed status <<<"$stage"
    tally_run "$name" bash -c "$(declare -f ctest_log gtest_log two_gtest_log none_log); ${kind}_log $passed $failed; exit $status" \
      >/dev/null || true
  done
  got_status=0
  line=$(tally_summary) || got_status=$?
  [ "$line" = "$wanted" ] || fail "stages $*: got \"$line\", wanted \"$wanted\""
  [ "$got_status" -eq "$wanted_status" ] || fail "stages $*: status $got_status, wanted $wanted_status"
}

check "all: 3 stages, 3 passed, 0 failed; 35 tests, 35 passed, 0 failed" 0 \
  native:ctest:28:0:0 wine:ctest:2:0:0 tsan:gtest:5:0:0
check "all: 3 stages, 2 passed, 1 failed (wine); 32 tests, 29 passed, 3 failed" 1 \
  native:ctest:28:0:0 wine:ctest:1:3:8 fuzz:none:0:0:0
# A stage that fails without a failed test (a build, a fuzzer's finding).
check "all: 2 stages, 1 passed, 1 failed (fuzz); 4 tests, 4 passed, 0 failed" 1 \
  valgrind:gtest:4:0:0 fuzz:none:0:0:1
# A GoogleTest program that failed, and one that passed, in one stage.
check "all: 1 stages, 0 passed, 1 failed (valgrind); 10 tests, 7 passed, 3 failed" 1 \
  valgrind:two_gtest:3:3:1
echo "tally: the closing line counts stages and tests"
