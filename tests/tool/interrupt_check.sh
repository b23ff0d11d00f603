#!/usr/bin/env bash
# A run interrupted while it writes its -o file leaves no new file behind
# and the old file as it was, and ends as the signal ends it.
#   interrupt_check.sh TOOL WORK_DIR
set -uo pipefail
tool=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
fail() { echo "interrupt: $*" >&2; exit 1; }

# A sheet large enough that its export takes a while; doubled until the
# run is caught while its new file exists.
rules=20000
for signal in INT TERM; do
  caught=0
  for attempt in 1 2 3 4 5 6; do
    awk -v n=$rules 'BEGIN { for (i = 0; i < n; i++) printf "s%d { margin: %dpt; color: #%06x; font: bold 12pt Arial }\n", i, i % 50, i }' >big.css
    echo "what stood here before" >out.css
    "$tool" roundtrip big.css -o out.css 2>/dev/null &
    pid=$!
    while kill -0 $pid 2>/dev/null; do
      if compgen -G 'out.css.rv12css-*' >/dev/null; then
        kill -$signal $pid
        caught=1
        break
      fi
    done
    wait $pid
    status=$?
    left=$(compgen -G 'out.css.rv12css-*' || true)
    [ -z "$left" ] || fail "SIG$signal: the new file is left behind: $left"
    # The signal may come only once the file is complete and in place:
    # then it is the whole CSS, and the run is tried on a larger sheet.
    if [ $caught = 1 ] && [ "$(cat out.css)" != "what stood here before" ]; then
      "$tool" roundtrip big.css -o whole.css 2>/dev/null || fail "roundtrip of big.css fails"
      cmp -s out.css whole.css || fail "SIG$signal: out.css holds neither the old text nor the whole CSS"
      caught=0
    fi
    [ $caught = 1 ] && break
    rules=$((rules * 2))
  done
  [ $caught = 1 ] || fail "SIG$signal: the run was never caught while writing ($rules rules)"
  wanted=$((128 + $(kill -l $signal)))
  [ $status -eq $wanted ] || fail "SIG$signal: exit $status, not $wanted"
  echo "SIG$signal while writing ($rules rules): nothing left behind, out.css as it was"
done
