#!/usr/bin/env python3
"""Builds the starting household measures of the portable folder.

    measures.py            writes data/sprav/measures.json from measures.tsv
    measures.py --check    fails unless the committed file equals a fresh build

measures.tsv holds one figure a line with its source (see measures.md); each
name must be a food, the start of a food's name or a category of
data/sprav/ingred.dat. Only the Python standard library is used.
"""

import argparse
import json
import sys
from pathlib import Path

from build import upper  # the program's comparison of names, one copy

HERE = Path(__file__).resolve().parent
DATA = HERE.parent.parent / "data" / "sprav"
TABLE = HERE / "measures.tsv"
OUT = DATA / "measures.json"

# The program's units, in the order it lists them.
UNITS = ("мл", "л", "ст. л.", "ч. л.", "стакан", "шт.", "зубчик", "головка", "пучок", "щепотка",
         "кусок", "ломтик")
# A US cup, in millilitres; the program's glass is the faceted 200 ml one.
US_CUP_ML = 236.6
GLASS_ML = 200
SOURCES = ("RU", "USDA", "DENS", "CALC", "SAME", "PACK")
KINDS = {"food": "foods", "rule": "name_rules", "category": "categories"}
RULE_MARK = "…"


class MeasuresError(Exception):
    pass


def catalogue():
    foods, categories = set(), set()
    for record in (DATA / "ingred.dat").read_bytes().decode("cp1251").split("#\r\n"):
        fields = record.split("|")
        if len(fields) < 2:
            continue
        categories.add(upper(fields[0]))
        foods.add(upper(fields[1]))
    return foods, categories


def figure(text, where):
    try:
        value = float(text)
    except ValueError:
        raise MeasuresError(f"{where}: '{text}' is not a number")
    if not value > 0:
        raise MeasuresError(f"{where}: {text} is not above zero")
    return value


def tidy(value, places):
    value = round(value, places)
    return int(value) if value == int(value) else value


def build():
    foods, categories = catalogue()
    sets = {group: {} for group in KINDS.values()}
    seen = set()
    for number, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        where = f"measures.tsv:{number}"
        fields = line.split("\t")
        if len(fields) != 6:
            raise MeasuresError(f"{where}: {len(fields)} fields, not 6")
        kind, name, unit, text, source, detail = fields
        if kind == "note":
            key = name
            kind = "food"
        else:
            key = name + RULE_MARK if kind == "rule" else name
        if kind not in KINDS:
            raise MeasuresError(f"{where}: unknown kind '{kind}'")
        if kind == "food" and upper(name) not in foods:
            raise MeasuresError(f"{where}: no food '{name}' in ingred.dat")
        if kind == "rule" and not any(f.startswith(upper(name)) for f in foods):
            raise MeasuresError(f"{where}: no food's name starts with '{name}'")
        if kind == "category" and upper(name) not in categories:
            raise MeasuresError(f"{where}: no category '{name}' in ingred.dat")
        body = sets[KINDS[kind]].setdefault(key, {})
        if fields[0] == "note":
            body["note"] = detail
            continue
        if source not in SOURCES:
            raise MeasuresError(f"{where}: unknown source '{source}'")
        if not detail:
            raise MeasuresError(f"{where}: the source's words are missing")
        value = figure(text, where)
        if unit == "us cup":
            unit, value = "стакан", tidy(value * GLASS_ML / US_CUP_ML, 0)
        elif unit == "us cup ml":
            unit, value = "мл", tidy(value / US_CUP_ML, 2)
        elif unit in UNITS:
            value = tidy(value, 2)
        else:
            raise MeasuresError(f"{where}: unknown unit '{unit}'")
        if (kind, upper(name), unit) in seen:
            raise MeasuresError(f"{where}: '{name}' has '{unit}' twice")
        seen.add((kind, upper(name), unit))
        body[unit] = value
    doc = {"format": 1}
    for group, entries in sets.items():
        doc[group] = {
            name: {u: body[u] for u in UNITS + ("note",) if u in body}
            for name, body in entries.items()
        }
    return json.dumps(doc, ensure_ascii=False, indent=2) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--check", action="store_true", help="compare with the committed file")
    args = p.parse_args()
    try:
        text = build()
    except MeasuresError as e:
        print(f"measures.py: {e}", file=sys.stderr)
        return 1
    if args.check:
        if not OUT.exists() or OUT.read_text(encoding="utf-8") != text:
            print(f"measures.py: {OUT} differs from a fresh build", file=sys.stderr)
            return 1
        return 0
    OUT.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
