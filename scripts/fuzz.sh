#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang-14 and libFuzzer in a build folder of their own and runs
# each for a bounded time. Fails on any crash, sanitizer report, timeout or broken invariant; prints
# the executions run and the corpus size of each target.
#
#   FUZZ_SECONDS    seconds per target (default 60)
#   FUZZ_BUILD_DIR  build folder (default build-fuzz in the repository)
#   FUZZ_JOBS       parallel compile jobs (default 2)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-2}"
targets=(state preset)

export CC=clang-14 CXX=clang++-14
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

mkdir -p "$build"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

# A sanitizer report is a failure even where the process would carry on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

failed=0
for target in "${targets[@]}"; do
    # New inputs go to a working corpus in the build folder; the checked-in seeds stay as they are.
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/fuzz_$target.log"
    mkdir -p "$corpus" "$artifacts"

    echo "== fuzz_$target: ${seconds} s"
    status=0
    "$build/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" \
        -dict="$root/fuzz/patch.dict" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" > "$log" 2>&1 || status=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    files=$(find "$corpus" -type f | wc -l)
    bytes=$(du -sb "$corpus" | cut -f1)
    echo "   executions: ${executions:-?}, corpus: $files files ($bytes bytes)"

    if [ "$status" -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|invariant broken" "$log"; then
        echo "   FAILED (exit $status); log: $log; findings in $artifacts"
        grep -E "ERROR:|runtime error:|invariant broken|^    #[0-9]+ " "$log" | head -n 40 || true
        failed=1
    fi
done

exit "$failed"
