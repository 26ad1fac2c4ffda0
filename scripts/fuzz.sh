#!/usr/bin/env bash
# ./scripts/fuzz.sh [SECONDS]: builds the fuzz targets (clang, ASan + UBSan,
# in build-sanitize/) and runs every one for SECONDS (default 60) in parallel,
# each first over its seed corpus in fuzz/corpus/. Exits non-zero on any
# finding and prints the reproducer's path.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# A fuzz target is fuzz/<name>_fuzz.cpp, built as fuzz_<name>.
targets=()
for f in fuzz/*_fuzz.cpp; do
  n=${f#fuzz/}
  targets+=("${n%_fuzz.cpp}")
done
[ -f build-sanitize/build.ninja ] || ./scripts/sanitize/build.sh
cmake --build build-sanitize -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
pids=()
for t in "${targets[@]}"; do
  ./scripts/sanitize/fuzz_one.sh "$t" "$seconds" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit "$failed"
