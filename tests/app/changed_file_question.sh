#!/usr/bin/env bash
# changed_file_question.sh <tarvela binary> <tarvela-cli binary> <data dir> <screenshot dir>
# The real program under Xvfb with an ingredient added, while tarvela-cli
# imports into the same folder: the program's save asks before replacing the
# import, «Нет» (the default, Enter) keeps the file, and a second save with
# «Да» replaces it.
set -euo pipefail
binary=$1 cli=$2 data=$3 shots=$4
source "$(dirname "$0")/../support/xvfb.sh"
make_work

mkdir -p "$shots"
start_portable_program "$binary" "$data"
sleep 0.5

add_ingredient_unsaved "Proba"
sleep 0.3

printf 'category,name,fat,water,carbohydrates,protein,kcal\nКрупы,Импорт из CLI,1,2,3,4,5\n' >"$work/in.csv"
"$cli" --data "$work/portable" import-csv ingredients "$work/in.csv" >/dev/null
cp "$work/portable/sprav/ingred.dat" "$work/imported.dat"

question() {
  xdotool windowfocus --sync "$ingred" key ctrl+s
  timeout 10 xdotool search --sync --name '^Velmora "Тарвела"$' >/dev/null || {
    echo "no question at the save"; cat "$work/app.log"; exit 1; }
  sleep 0.3
}
question
if command -v import >/dev/null; then import -window root "$shots/real_changed_file_question.png" || true; fi
xdotool key Return  # the default: «Нет»
sleep 0.5
cmp -s "$work/imported.dat" "$work/portable/sprav/ingred.dat" || { echo "«Нет» replaced the import"; exit 1; }
title=$(xdotool getwindowname "$ingred")
[ "$title" = "Справочник ингредиентов*" ] || { echo "the window lost its change: '$title'"; exit 1; }

question
xdotool key Tab space  # from the default «Нет» on to «Да»
sleep 0.5
iconv -f cp1251 -t utf-8 "$work/portable/sprav/ingred.dat" | grep -q '|Proba|' || {
  echo "«Да» did not save the window's change"; exit 1; }
echo "asked at the save, «Нет» kept the import, «Да» replaced it"
