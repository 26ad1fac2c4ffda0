#!/usr/bin/env bash
# fuzz_one.sh NAME SECONDS: runs the fuzz target fuzz_NAME of build-sanitize/
# over its seed corpus (every seed once), then fuzzes it for SECONDS more.
# Exits 1 on a finding and prints where the reproducer is; 77 when the target
# is not built.
set -uo pipefail
cd "$(dirname "$0")/../.."
name=$1 seconds=$2
root=$PWD
bin=$root/build-sanitize/fuzz/fuzz_$name
seeds=$root/fuzz/corpus/$name
work=$root/build-sanitize/fuzz-work/$name
findings=$root/build-sanitize/fuzz-findings
if [ ! -x "$bin" ]; then
  echo "fuzz_$name is not built: run ./scripts/sanitize/build.sh"
  exit 77
fi
mkdir -p "$work" "$findings"
rm -f "$findings/$name"-*  # what an earlier run found
log=$findings/$name.log
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
# The targets that save files do it in a folder in memory, where a sync costs nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
# New inputs go to the work folder, never into the checked-in seeds.
run() {
  "$bin" -artifact_prefix="$findings/$name-" -timeout=10 -rss_limit_mb=2048 "$@" >>"$log" 2>&1
}
: >"$log"
rc=0
run -runs=0 "$seeds" || rc=$?
[ "$rc" -eq 0 ] && { run -max_total_time="$seconds" "$work" "$seeds" || rc=$?; }
found=$(ls "$findings/$name"-* 2>/dev/null)
if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
  grep -E "invariant broken|ERROR|runtime error|SUMMARY" "$log" | head -n 20
  for f in $found; do echo "fuzz_$name: reproducer $f (run: $bin $f)"; done
  echo "fuzz_$name: FAILED, log in $log"
  exit 1
fi
grep -E "^Done [0-9]+ runs" "$log" | tail -n 1 | sed "s/^/fuzz_$name: /"
