#!/usr/bin/env bash
# Our import beside lightningcss and postcss on the same bytes, in one run:
# each sheet of the real-sheet corpus (bench/corpus/fetch, into
# build/corpus) and all of them by bytes, their concatenation twice over,
# the corpus of tests/data concatenated to at least 8 MiB, and a generated
# sheet of 128,000 rules. Prints one table (bench/compare.mjs says how each
# tool is timed).
#
#   bench/compare.sh            configure and build into build-bench/, install the
#                               peers into a temporary folder, run, clean up
# Environment: BUILD_DIR (default <repo>/build-bench), WARMUP (2), RUNS (7),
# ROUNDS (3: every file timed with every tool in turn, the whole set again).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
warmup=${WARMUP:-2}
runs=${RUNS:-7}
rounds=${ROUNDS:-3}

for tool in cmake node npm; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool" >&2; exit 2; }
done

echo "building rv12_bench_tool in $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target rv12_bench_tool -j"$(nproc)" >/dev/null
bench_tool=$build/bench/rv12_bench_tool
[ -x "$bench_tool" ] || { echo "no $bench_tool: is Google Benchmark (libbenchmark-dev) installed?" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/rv12-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "installing lightningcss and postcss into $work" >&2
npm install --prefix "$work" --no-audit --no-fund --no-save --loglevel=error lightningcss postcss >/dev/null

corpus=$root/build/corpus
"$root/bench/corpus/fetch" "$corpus"
sheets=("$corpus"/*.css)
cat "${sheets[@]}" "${sheets[@]}" >"$work/real-sheets-x2.css"
"$bench_tool" write-corpus "$work/corpus-8MiB.css" >&2
"$bench_tool" write-rules 128000 "$work/rules-128000.css" >&2

node "$root/bench/compare.mjs" --modules "$work/node_modules" --tool "$bench_tool" \
  --warmup "$warmup" --runs "$runs" --rounds "$rounds" --sum ${#sheets[@]} "${sheets[@]}" \
  "$work/real-sheets-x2.css" "$work/corpus-8MiB.css" "$work/rules-128000.css"
