#!/usr/bin/env bash
# Configures and builds the test suite and the fuzz targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/. The
# warnings of the second compiler are shown but fail only the main build's
# own warnings check (GCC, -Wall -Wextra).
set -euo pipefail
cd "$(dirname "$0")/../.."
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link"
flags+=" -fno-sanitize-recover=all"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTARVELA_BUILD_BENCH=OFF -DTARVELA_BUILD_FUZZ=ON -DTARVELA_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build build-sanitize -j "$(nproc)"
