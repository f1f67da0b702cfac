#!/usr/bin/env bash
# Configures (once) and builds the project into build/, or with KQ_SANITIZE=1
# the sanitizer form (AddressSanitizer + UndefinedBehaviorSanitizer, no
# benchmarks) into build-asan/, or with KQ_TSAN=1 the ThreadSanitizer form
# (run by hand, not part of ./test.sh) into build-tsan/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${KQ_SANITIZE:-}" ]; then
  build_dir=${KQ_BUILD_DIR:-build-asan}
  # -O1 with line tables: the sanitizers' usual form, and half the compile time of -O2.
  options=(-DKQ_SANITIZE=ON -DKQ_BUILD_BENCH=OFF
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
elif [ -n "${KQ_TSAN:-}" ]; then
  build_dir=${KQ_BUILD_DIR:-build-tsan}
  options=(-DKQ_TSAN=ON -DKQ_BUILD_BENCH=OFF
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
else
  build_dir=${KQ_BUILD_DIR:-build}
  # Line tables only: enough for backtraces and profiles, at half the compile time of full debug information.
  options=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
fi
# Let ccache reuse objects across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The tests' precompiled header is cached only with these.
export CCACHE_SLOPPINESS=pch_defines,time_macros
# The generator runs during the build; under the sanitizers it must obey the same options.
. scripts/sanitizer-env.sh
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${KQ_BUILD_TYPE:-RelWithDebInfo} "${options[@]}"
fi
jobs=${KQ_JOBS:-$(nproc)}
cmake --build "$build_dir" -j "$jobs"
