#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $ZT_BUILD_DIR) with Ninja and ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_BUILD_DIR:-$root/build}
jobs=${ZT_JOBS:-$(nproc)}

# Let clones in other folders (CI checks out afresh) reuse each other's cached objects.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs"
