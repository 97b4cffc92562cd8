#!/usr/bin/env bash
# Fuzzes the edit-check token reader and parser with libFuzzer for a while.
#   scripts/fuzz-editcheck.sh [seconds]    (default 60; crashes are saved in build-fuzz/)
# Builds with clang into build-fuzz/ (or $ZT_FUZZ_BUILD_DIR); the seed corpus is
# the token streams of the test programs in tests/data/editcheck/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
jobs=${ZT_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" "$root/scripts/packages-fuzz.txt"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DZT_FUZZ=ON
fi
cmake --build "$build" -j "$jobs" --target fuzz_ectokens ectokenise

corpus="$build/fuzz-corpus/ectokens"
mkdir -p "$corpus"
"$build/tests/editcheck/fuzz/ectokenise" "$root"/tests/data/editcheck/*.ec "$corpus"

# The syntax-tree pool keeps nodes of abandoned constructs for reuse, which
# libFuzzer's per-input leak scan mistakes for growth and slows to a crawl;
# ZT_FUZZ_LEAKS=1 turns the scan back on.
cd "$build"
ASAN_OPTIONS=detect_leaks=${ZT_FUZZ_LEAKS:-0} "$build/tests/editcheck/fuzz/fuzz_ectokens" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$corpus"
