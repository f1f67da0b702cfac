#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KQ_NO_LINK=1
cd build
ctest --output-on-failure -j "${KQ_JOBS:-$(nproc)}" "$@"
