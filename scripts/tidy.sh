#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every source of the build
# in build/ (scripts/setup.sh makes it). clang-tidy 16: version 14 crashes on
# the Windows-1251 string literals. The build's GCC-only warning flags are let pass.
set -euo pipefail
cd "$(dirname "$0")/.."
run-clang-tidy-16 -clang-tidy-binary clang-tidy-16 -p build -j "$(nproc)" -quiet \
  -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(src|tests|bench)/"
