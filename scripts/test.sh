#!/usr/bin/env bash
# The README's test command: installs what is missing, builds, runs every test.
# Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZT_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_MEDIA_BACKEND=ffmpeg
cd "$build"
ctest --output-on-failure -j "${ZT_JOBS:-$(nproc)}" --timeout 300
