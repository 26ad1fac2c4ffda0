#!/usr/bin/env bash
# Runs the test suite of build-sanitize/ (see build.sh): any report of
# AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer fails it, in a
# test's own process or in one it starts. Exits 77 when the build is missing.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
if [ ! -f build-sanitize/CTestTestfile.cmake ]; then
  echo "build-sanitize is not built: run ./scripts/sanitize/build.sh"
  exit 77
fi
reports=$root/build-sanitize/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
rc=0
# The package is the Release build's, hardened as Debian builds; it is made
# and checked there, not from this debug build.
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 600 -E '^package\.' ||
  rc=$?
# The log files also take notes that are no finding (suppressions used, a
# symbolizer that is missing): only an error report counts.
found=$(grep -lE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$reports"/* 2>/dev/null)
for f in $found; do
  echo "=== $f"
  head -n 60 "$f"
done
[ -n "$found" ] && { echo "sanitizer reports above"; rc=1; }
exit "$rc"
