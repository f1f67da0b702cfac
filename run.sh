#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample data and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/tova_merel "$@"
