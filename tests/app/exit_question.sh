#!/usr/bin/env bash
# exit_question.sh <tarvela binary> <data dir> <screenshot dir>
# The real program under Xvfb with an ingredient added and not saved: the
# ingredient window's caption carries the mark, "Выход" asks, Esc keeps the
# program running, "Нет" ends it, and the catalogue file is as it was.
set -euo pipefail
binary=$1 data=$2 shots=$3
source "$(dirname "$0")/../support/xvfb.sh"
make_work

mkdir -p "$shots"
cp "$data/sprav/ingred.dat" "$work/ingred.before"
start_portable_program "$binary" "$data"
sleep 0.5

add_ingredient_unsaved "Proba"
sleep 0.5
title=$(xdotool getwindowname "$ingred")
[ "$title" = "Справочник ингредиентов*" ] || { echo "caption after an add: '$title'"; exit 1; }
# The tool bar's last button closes the window.
xdotool mousemove --window "$ingred" 127 14 click 1
sleep 0.5

# "Выход" is Button8 at (8,216). The question is captioned with the application title.
ask() {
  xdotool mousemove --window "$main" 92 228 click 1
  timeout 10 xdotool search --sync --name '^Velmora "Тарвела"$' >/dev/null || {
    echo "no question at Выход"; exit 1; }
  sleep 0.3
}
ask
if command -v import >/dev/null; then import -window root "$shots/real_exit_question.png" || true; fi
xdotool key Escape
sleep 0.5
kill -0 "$app" 2>/dev/null || { echo "Esc ended the program"; exit 1; }

ask
xdotool key Tab space  # from the default "Да" to "Нет"
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then echo "the program did not end on Нет"; exit 1; fi
wait "$app" || true
app=
cmp -s "$work/ingred.before" "$work/portable/sprav/ingred.dat" || {
  echo "the catalogue file changed"; exit 1; }
echo "asked, kept running on Esc, ended on Нет without saving"
