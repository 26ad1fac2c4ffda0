#!/usr/bin/env bash
# run_binary.sh <tarvela binary> <data dir> <screenshot dir>
# Starts the real program from a temporary portable folder under Xvfb, finds
# its main window by title, clicks "Выход" and expects the program to end.
set -euo pipefail
binary=$1 data=$2 shots=$3
source "$(dirname "$0")/../support/xvfb.sh"
make_work

mkdir -p "$shots"
# The program opens the home page at start: the fake xdg-open records it.
start_portable_program "$binary" "$data"
echo "main window: $main"
sleep 0.5
if command -v import >/dev/null; then import -window root "$shots/real_main_window.png" || true; fi

[ -f "$work/portable/profiles.dat" ] || { echo "profiles.dat was not created"; exit 1; }
grep -q '^http' "$work/opened" || { echo "the home page was not opened"; exit 1; }

# "Выход" is Button8 at (8,216), 169 x 25.
xdotool mousemove --window "$main" 92 228 click 1
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then echo "the program did not end on Выход"; exit 1; fi
wait "$app"
rc=$?
app=
echo "ended with $rc"
exit "$rc"
