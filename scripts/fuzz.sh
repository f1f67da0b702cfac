#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh <target> [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-300}
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKQ_BUILD_FUZZ=ON -DKQ_BUILD_TESTS=OFF -DKQ_BUILD_BENCH=OFF
fi
cmake --build build-fuzz --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target"
# New inputs go to the build's corpus; the seeds kept in fuzz/corpus are only read.
exec ./build-fuzz/bin/"fuzz_$target" -max_total_time="$seconds" -timeout=10 "build-fuzz/corpus/$target" \
  "fuzz/corpus/$target"
