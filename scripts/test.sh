#!/usr/bin/env bash
# Set up, build, and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/check_style.sh
./scripts/tidy.sh
# The sanitizer build; its suite and the fuzz targets run as tests below.
./scripts/sanitize/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
