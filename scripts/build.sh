#!/usr/bin/env bash
# Configures (once) and builds the project into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KQ_BUILD_DIR:-build}
# Let ccache reuse objects across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${KQ_BUILD_TYPE:-RelWithDebInfo}
fi
jobs=${KQ_JOBS:-$(nproc)}
cmake --build "$build_dir" -j "$jobs"
