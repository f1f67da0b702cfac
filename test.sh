#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# KQ_SANITIZE=1 ./test.sh runs the same suite built with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KQ_NO_LINK=1
. scripts/sanitizer-env.sh
if [ -n "${KQ_SANITIZE:-}" ]; then
  cd "${KQ_BUILD_DIR:-build-asan}"
else
  cd "${KQ_BUILD_DIR:-build}"
fi
# KQ_JOBS bounds the build; the tests take every core unless KQ_TEST_JOBS says otherwise.
ctest --output-on-failure -j "${KQ_TEST_JOBS:-$(nproc)}" "$@"
