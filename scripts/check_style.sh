#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format
# (the repository's .clang-format) makes of it. Run by scripts/test.sh; the
# build itself treats warnings as errors (TARVELA_WARNINGS_AS_ERRORS).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
