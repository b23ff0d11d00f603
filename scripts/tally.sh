# The counts of a whole run, for its one closing line: each stage adds a
# line "NAME STATUS PASSED FAILED" to the file RV12_TALLY names, so that
# stages run by other scripts (reliability.sh) count too. Source it.

# Starts a tally of this run and of the scripts it runs, in FILE.
tally_start() {  # file
  mkdir -p "$(dirname "$1")"
  : >"$1"
  export RV12_TALLY=$1
}

# Tests passed and failed according to a log of ctest or GoogleTest runs:
# "PASSED FAILED". ctest's own summary counts its tests; without one, the
# GoogleTest summaries of the programs that ran are added up.
tally_tests_in_log() {  # log
  awk '
    / tests passed, [0-9]+ tests? failed out of [0-9]+/ {
      ctest = 1
      total += $NF
      for (i = 3; i <= NF; i++) if ($i == "failed") ctest_failed += $(i - 2)
    }
    /^\[  PASSED  \] [0-9]+ tests?\./ { gtest_passed += $4 }
    /^\[  FAILED  \] [0-9]+ tests?, listed below:/ { gtest_failed += $4 }
    END {
      if (ctest) print total - ctest_failed, ctest_failed + 0
      else print gtest_passed + 0, gtest_failed + 0
    }' "$1"
}

# Runs one stage with its output shown and kept, and adds it to the tally;
# answers the stage's status.
tally_run() {  # name, command...
  local name=$1 log status counts
  shift
  log=$(mktemp "${TMPDIR:-/tmp}/rv12-stage.XXXXXX")
  set +e
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  counts=$(tally_tests_in_log "$log")
  rm -f "$log"
  if [ -n "${RV12_TALLY:-}" ]; then
    printf '%s %s %s\n' "$name" "$([ "$status" -eq 0 ] && echo ok || echo FAILED)" "$counts" >>"$RV12_TALLY"
  fi
  return "$status"
}

# The closing line of the run, and its status: 0 when every stage passed.
#   all: 7 stages, 7 passed, 0 failed; 412 tests, 412 passed, 0 failed
tally_summary() {
  [ -n "${RV12_TALLY:-}" ] || return 0
  awk '
    { stages++; if ($2 == "ok") ok++; else { bad++; names = names (names ? ", " : "") $1 }
      passed += $3; failed += $4 }
    END {
      printf "all: %d stages, %d passed, %d failed%s; %d tests, %d passed, %d failed\n",
        stages, ok, bad, (bad ? " (" names ")" : ""), passed + failed, passed, failed
      exit bad > 0 || failed > 0
    }' "$RV12_TALLY"
}
