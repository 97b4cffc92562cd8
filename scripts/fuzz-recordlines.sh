#!/usr/bin/env bash
# Runs the libFuzzer target for the record, query and reason line readers for a
# minute (ZT_FUZZ_SECONDS to change). Builds with clang into build-fuzz/ (or
# $ZT_FUZZ_BUILD_DIR); new inputs go to a scratch corpus, the seeds in
# tests/records/fuzz/corpus stay as they are. Not part of CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${ZT_FUZZ_SECONDS:-60}

"$root/scripts/install-deps.sh" "$root/scripts/packages-fuzz.txt"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZT_FUZZ=ON
fi
cmake --build "$build" -j "${ZT_JOBS:-$(nproc)}" --target fuzz_recordlines

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/tests/records/fuzz/corpus/* "$work"/
# Qt keeps a few process-wide allocations alive until exit; leak reports of
# those would stop the run. ZT_FUZZ_LEAKS=1 turns the scan back on.
ASAN_OPTIONS=detect_leaks=${ZT_FUZZ_LEAKS:-0} "$build/tests/records/fuzz/fuzz_recordlines" \
    -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build/" "$work"
