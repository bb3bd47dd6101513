#!/usr/bin/env bash
# Builds the fuzz targets with clang into their own small tree and runs each for a bounded time
# on the seed corpus (new inputs go to the build tree, never into the repository). Exits
# non-zero when a target finds a crash; the input that caused it is left in the tree's
# artifacts/ folder, to become a case of the unit tests.
#   fuzz/run.sh [SECONDS_PER_TARGET]   (default 20; FUZZ_BUILD chooses the tree)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-20}

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null </dev/null
cmake --build "$build" -j "$(nproc)" </dev/null >/dev/null

status=0
for target in joinparser criterion; do
    mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
    log=$build/$target.log
    if "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$root/fuzz/$target.dict" -artifact_prefix="$build/artifacts/$target/" \
        -print_final_stats=1 "$build/corpus/$target" "$root/fuzz/corpus/$target" \
        >"$log" 2>&1 </dev/null; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "Fuzzing $target: ${runs:-?} inputs in ${seconds}s, no finding"
    else
        status=1
        echo "Fuzzing $target FAILED; inputs in $build/artifacts/$target:" >&2
        tail -n 40 "$log" >&2
    fi
done
exit "$status"
