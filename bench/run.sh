#!/usr/bin/env bash
# Builds and runs the import and export benchmarks (Release, native), each
# followed by its summary tables: throughput, per-item time and the
# largest-to-smallest ratio of every series, and the import's peak heap.
#
#   bench/run.sh                                   everything (about 5 minutes)
#   bench/run.sh --benchmark_filter=rules          any Google Benchmark flags, for both programs
# Environment: BUILD_DIR (default <repo>/build-bench). Output is also kept in
# $BUILD_DIR/bench/import.txt and export.txt.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

echo "building the benchmarks in $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target rv12_bench_import rv12_bench_export rv12_bench_parser -j"$(nproc)" >/dev/null
for program in import export; do
  [ -x "$build/bench/rv12_bench_$program" ] ||
    { echo "no $build/bench/rv12_bench_$program: is Google Benchmark (libbenchmark-dev) installed?" >&2; exit 2; }
done

"$build/bench/rv12_bench_import" "$@" | tee "$build/bench/import.txt"
"$build/bench/rv12_bench_export" "$@" | tee "$build/bench/export.txt"
