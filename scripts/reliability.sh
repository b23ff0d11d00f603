#!/usr/bin/env bash
# Reliability checks of the filter, natively with clang:
#   asan      the whole test suite built with AddressSanitizer and UBSan
#             (leaks included), in the same build as the fuzzers;
#   fuzz      each fuzzer for a bounded time, failing on any finding;
#   valgrind  the ABI tests and the real style sheets under memcheck:
#             no errors, no definite leaks;
#   tsan      the concurrency test under ThreadSanitizer.
# Each stage configures its build from the preset of its name in
# CMakePresets.json, every warning an error.
#
# Usage: scripts/reliability.sh [asan] [fuzz] [valgrind] [tsan]   (all by default)
# Environment:
#   RV12_FUZZ_SECONDS       seconds per fuzzer (default 60)
#   RV12_RELIABILITY_BUILD  build directory root (default build-reliability)
#   RV12_JOBS               parallel build jobs (default: all cores)
# Needs clang, libFuzzer and the sanitizer runtimes (Debian: clang,
# libclang-rt-14-dev), valgrind, cmake and ninja.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Each stage counts in the tally of scripts/test, when it runs this.
source "$repo/scripts/tally.sh"
root=${RV12_RELIABILITY_BUILD:-$repo/build-reliability}
seconds=${RV12_FUZZ_SECONDS:-60}
jobs=${RV12_JOBS:-$(nproc)}
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(asan fuzz valgrind tsan)

for tool in clang clang++ cmake ninja valgrind; do
    command -v "$tool" >/dev/null || { echo "reliability: $tool is missing" >&2; exit 2; }
done

log() { printf '\n== %s\n' "$*"; }
results=()
failed=0
record() {  # stage, status
    results+=("$1: $2")
    [ "$2" = ok ] || failed=1
}

configure() {  # preset (CMakePresets.json), build dir
    local preset=$1 dir=$2
    (cd "$repo" && cmake --preset "$preset" -B "$dir" -DRV12_WERROR=ON) >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
}

# ---- ASan + UBSan: the whole suite -------------------------------------
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
san=$root/asan

san_built=0
build_san() {
    [ $san_built = 1 ] && return 0
    mkdir -p "$root"
    configure asan "$san" && cmake --build "$san" -j "$jobs" && san_built=1
}

stage_asan() {
    log "ASan + UBSan: build and run the whole suite"
    build_san && (cd "$san" && ctest --output-on-failure -j "$jobs")
}

# ---- fuzzers -------------------------------------------------------------
stage_fuzz() {
    log "fuzzers, $seconds s each"
    build_san || return 1
    local seeds=$root/fuzz-seeds findings=$root/fuzz-findings
    rm -rf "$seeds" "$findings"
    mkdir -p "$seeds/export" "$seeds/import" "$findings"
    "$san/fuzz/rv12_fuzz_seeds" "$seeds/export" "$seeds/import" || return 1

    declare -A dirs=(
        [import]="$repo/fuzz/corpus/import $seeds/import $repo/tests/data"
        [export]="$repo/fuzz/corpus/export $seeds/export"
        [color]="$repo/fuzz/corpus/color"
        [length]="$repo/fuzz/corpus/length"
        [prepare]="$repo/fuzz/corpus/prepare $repo/fuzz/corpus/import"
    )
    # The real style sheets are long; their beginnings are seeds enough.
    declare -A options=([import]="-max_len=4096" [export]="" [color]="" [length]="" [prepare]="-max_len=8192")
    local name pids=()
    for name in import export color length prepare; do
        local work=$root/fuzz-corpus/$name
        mkdir -p "$work"
        # shellcheck disable=SC2086
        "$san/fuzz/rv12_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="$findings/$name-" ${options[$name]} \
            "$work" ${dirs[$name]} >"$findings/$name.log" 2>&1 &
        pids+=($!)
    done
    local status=0 i=0
    for name in import export color length prepare; do
        if wait "${pids[$i]}"; then
            echo "$name: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$findings/$name.log" || echo done)"
        else
            echo "$name: FINDING (log: $findings/$name.log)"
            grep -E -A25 'finding:|ERROR: |runtime error|SUMMARY' "$findings/$name.log" | head -60
            status=1
        fi
        i=$((i + 1))
    done
    if ls "$findings"/*-crash-* "$findings"/*-leak-* "$findings"/*-timeout-* "$findings"/*-oom-* >/dev/null 2>&1; then
        echo "inputs that caused findings:"
        ls -l "$findings"/*-*-*
        status=1
    fi
    return $status
}

# ---- valgrind ------------------------------------------------------------
stage_valgrind() {
    log "valgrind memcheck: ABI tests and real style sheets"
    local dir=$root/valgrind
    mkdir -p "$root"
    # DWARF 4: the debug information valgrind reads.
    configure valgrind "$dir" || return 1
    cmake --build "$dir" -j "$jobs" --target rv12_css rv12_tests_reliability || return 1
    if ! cmake --build "$dir" -j "$jobs" --target rv12_tests_abi; then
        echo "reliability: no ABI test suite to run under valgrind" >&2
        return 1
    fi
    local memcheck=(valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
        --show-leak-kinds=definite --track-origins=yes --quiet)
    (cd "$dir" && "${memcheck[@]}" ./rv12_tests_abi) &&
        (cd "$dir" && "${memcheck[@]}" ./rv12_tests_reliability --gtest_filter='*RealCss*.Imports*')
}

# ---- ThreadSanitizer -------------------------------------------------------
stage_tsan() {
    log "ThreadSanitizer: concurrent imports and exports"
    local dir=$root/tsan
    mkdir -p "$root"
    configure tsan "$dir" || return 1
    cmake --build "$dir" -j "$jobs" --target rv12_tests_reliability || return 1
    (cd "$dir" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ./rv12_tests_reliability --gtest_filter='Concurrency.*')
}

for stage in "${stages[@]}"; do
    case $stage in
        asan | fuzz | valgrind | tsan)
            if tally_run "$stage" "stage_$stage"; then record "$stage" ok; else record "$stage" FAILED; fi
            ;;
        *)
            echo "reliability: unknown stage $stage (asan, fuzz, valgrind, tsan)" >&2
            exit 2
            ;;
    esac
done

log "reliability summary"
printf '%s\n' "${results[@]}"
exit $failed
