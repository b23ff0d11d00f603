#!/usr/bin/env bash
# Times the Windows DLL's import under Wine on sheets of 10,000 to 1,000,000
# short rules with distinct names, one record each, and prints the time per
# record and its ratio to the smallest sheet's (1.0 is linear). The style
# block dominates these imports, so the series shows how its growth scales
# where the system moves a block on resize.
#
#   bench/wine-series.sh                 the default sizes
#   bench/wine-series.sh 10000 100000    other sizes (records)
# Environment: WARMUP and RUNS (default 1 and 3) untimed and timed imports
# per sheet; the medians are reported. Needs both builds (scripts/build):
# the native rv12_bench_tool writes the sheets, the Windows one times them.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 30000 100000 300000 1000000)
warmup=${WARMUP:-1} runs=${RUNS:-3}
writer=$native_dir/bench/rv12_bench_tool
timer=$windows_dir/bench/rv12_bench_tool.exe
for program in "$writer" "$timer" "$windows_dir/rv12_css.dll"; do
  [ -f "$program" ] || { echo "wine-series: no $program (run scripts/build)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
# The timer loads the DLL from its own folder.
cp "$timer" "$windows_dir/rv12_css.dll" "$work/"
start_wine
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT

echo "| records | MB | median s | us per record | ratio to ${sizes[0]} |"
echo "|---:|---:|---:|---:|---:|"
first=""
for n in "${sizes[@]}"; do
  "$writer" write-names "$n" "$work/names-$n.css" >/dev/null
  line=$(wine "$work/rv12_bench_tool.exe" time-import "$work/names-$n.css" "$warmup" "$runs" | tr -d '\r')
  rm -f "$work/names-$n.css"
  read -r bytes records median < <(sed -E 's/.*"bytes":([0-9]+),"records":([0-9]+),"median_s":([0-9.]+).*/\1 \2 \3/' <<<"$line")
  [ "$records" = "$n" ] || { echo "wine-series: $n rules gave $records records" >&2; exit 1; }
  per=$(awk -v s="$median" -v n="$n" 'BEGIN { printf "%.2f", s * 1e6 / n }')
  [ -n "$first" ] || first=$per
  awk -v n="$n" -v b="$bytes" -v s="$median" -v p="$per" -v f="$first" \
    'BEGIN { printf "| %d | %.1f | %.3f | %s | %.2f |\n", n, b / 1e6, s, p, p / f }'
done
