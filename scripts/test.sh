#!/usr/bin/env bash
# Set up, build, and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/check_style.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
