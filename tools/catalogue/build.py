#!/usr/bin/env python3
"""Builds the starting catalogue of the portable folder.

    build.py ABBREV.txt            writes data/sprav/ingred.dat, bluda.dat and portions.json
    build.py --portions            writes data/sprav/portions.json alone (from dishes.txt)
    build.py --check ABBREV.txt    fails unless the committed files equal a fresh build
    build.py --check               checks the committed files alone (format, dish lines)
    build.py --check --energy      also lists the foods whose kcal is far from 9F+4P+4C

ABBREV.txt is the USDA National Nutrient Database (Standard Reference) abbreviated
file, plain or gzip-compressed. Only the Python standard library is used.
"""

import argparse
import gzip
import json
import re
import sys
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

HERE = Path(__file__).resolve().parent
DATA = HERE.parent.parent / "data" / "sprav"
FOODS = HERE / "foods.tsv"
DISHES = HERE / "dishes.txt"

ENCODING = "cp1251"
EOL = "#\r\n"
FORBIDDEN = set("|#\r\n\x1a")
NUMBER = re.compile(r"^-?[0-9]+(,[0-9]+)?$")

# ABBREV.txt columns used, counted from 0: NDB number, description, water, energy
# (kcal), protein, total lipid, ash, carbohydrate by difference.
COL_WATER, COL_KCAL, COL_PROTEIN, COL_FAT, COL_CARB = 2, 3, 4, 5, 7

# What the windows show without cutting: the name and category columns.
MAX_NAME, MAX_CATEGORY = 40, 30
MIN_LINES, MAX_LINES = 3, 20
# How many portions a dish may make, as the dish window takes them.
MIN_PORTIONS, MAX_PORTIONS = 1, 99
HEAD_KEYS = ("блюдо", "тип", "время", "порций", "способ")
DISH_TYPES = ("Первое", "Второе", "Гарнир", "Салат", "Завтрак", "Выпечка", "Десерт", "Напиток")

# Stated energy further than this from 9 fat + 4 protein + 4 carbohydrate needs a reason in
# foods.tsv ("# energy: ..."). A few kcal either way is rounding on near-empty foods (tea,
# broth), so differences below ENERGY_SLACK never count.
ENERGY_SHARE, ENERGY_SLACK = 0.20, 5.0
ENERGY_NOTE = "# energy:"


class CatalogueError(Exception):
    pass


def upper(text):
    """Upper-cases the way the program compares names: a-z, а-я and ё only."""
    out = []
    for ch in text:
        if "a" <= ch <= "z" or "а" <= ch <= "я":
            ch = chr(ord(ch) - 32)
        elif ch == "ё":
            ch = "Ё"
        out.append(ch)
    return "".join(out)


def name_key(text):
    """Two names that this key makes equal are one name to the user: the program compares
    names in capitals, and its search takes Ё and Е alike."""
    return upper(text).replace("Ё", "Е")


def number(value):
    """USDA decimal text -> catalogue text: 2 decimals at most, decimal comma, no trailing zeros."""
    d = Decimal(value).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text in ("-0", ""):
        text = "0"
    return text.replace(".", ",")


def check_field(text, what):
    if not text:
        raise CatalogueError(f"{what}: empty field")
    bad = FORBIDDEN.intersection(text)
    if bad:
        raise CatalogueError(f"{what}: forbidden character {sorted(bad)!r} in {text!r}")
    try:
        text.encode(ENCODING)
    except UnicodeEncodeError as e:
        raise CatalogueError(f"{what}: not representable in {ENCODING}: {text!r}") from e


def read_abbrev(path):
    opener = gzip.open if str(path).endswith(".gz") else open
    rows = {}
    with opener(path, "rt", encoding="latin-1", newline="") as f:
        for line in f:
            fields = [x.strip("~") for x in line.rstrip("\r\n").split("^")]
            if len(fields) > COL_CARB:
                rows[fields[0]] = fields
    if not rows:
        raise CatalogueError(f"{path}: no records")
    return rows


def read_foods():
    """Returns [(line, ndb, category, name, energy_note)] in file order."""
    foods, note = [], None
    for n, line in enumerate(FOODS.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip():
            note = None
            continue
        if line.startswith("#"):
            if line.startswith(ENERGY_NOTE):
                note = line[len(ENERGY_NOTE):].strip()
                if not note:
                    raise CatalogueError(f"{FOODS.name}:{n}: empty energy note")
            continue
        parts = line.split("\t")
        if len(parts) != 3:
            raise CatalogueError(f"{FOODS.name}:{n}: expected NDB, category, name")
        ndb, category, name = (p.strip() for p in parts)
        if not re.fullmatch(r"[0-9]{5}", ndb):
            raise CatalogueError(f"{FOODS.name}:{n}: bad NDB number {ndb!r}")
        check_field(category, f"{FOODS.name}:{n}")
        check_field(name, f"{FOODS.name}:{n}")
        if len(name.encode(ENCODING)) < 3:
            raise CatalogueError(f"{FOODS.name}:{n}: name shorter than 3 bytes")
        if len(name) > MAX_NAME or len(category) > MAX_CATEGORY:
            raise CatalogueError(f"{FOODS.name}:{n}: name over {MAX_NAME} or category over "
                                 f"{MAX_CATEGORY} characters")
        foods.append((n, ndb, category, name, note))
        note = None
    seen = {}
    for n, _, _, name, _ in foods:
        key = name_key(name)
        if key in seen:
            raise CatalogueError(f"{FOODS.name}:{n}: {name!r} equals line {seen[key]} "
                                 "in capitals (Ё as Е)")
        seen[key] = n
    return foods


def read_dishes():
    """Returns [(name, [(ingredient, grams)], method, minutes, type, portions)] in file order."""
    dishes, block = [], []
    lines = DISHES.read_text(encoding="utf-8").splitlines() + [""]
    for n, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        if line.strip():
            block.append((n, line))
        elif block:
            dishes.append(parse_dish(block))
            block = []
    names = {}
    for d in dishes:
        if d[0] in names:
            raise CatalogueError(f"{DISHES.name}: dish {d[0]!r} appears twice")
        names[d[0]] = True
    return dishes


def parse_dish(block):
    head, lines = {}, []
    where = f"{DISHES.name}:{block[0][0]}"
    for n, line in block:
        key, sep, value = line.partition(":")
        if sep and key in HEAD_KEYS and "\t" not in line:
            head[key] = value.strip()
            continue
        parts = line.split("\t")
        if len(parts) != 2:
            raise CatalogueError(f"{DISHES.name}:{n}: expected ingredient <TAB> grams")
        grams = parts[1].strip().replace(".", ",")
        if not NUMBER.match(grams) or grams.startswith("-"):
            raise CatalogueError(f"{DISHES.name}:{n}: bad mass {parts[1]!r}")
        lines.append((parts[0].strip(), grams))
    for key in HEAD_KEYS:
        if not head.get(key):
            raise CatalogueError(f"{where}: missing '{key}:'")
        check_field(head[key], where)
    if not re.fullmatch(r"[0-9]+", head["время"]):
        raise CatalogueError(f"{where}: time must be whole minutes")
    if not re.fullmatch(r"[0-9]+", head["порций"]) or not (
            MIN_PORTIONS <= int(head["порций"]) <= MAX_PORTIONS):
        raise CatalogueError(f"{where}: portions must be a whole number "
                             f"{MIN_PORTIONS} to {MAX_PORTIONS}")
    if not MIN_LINES <= len(lines) <= MAX_LINES:
        raise CatalogueError(f"{where}: {len(lines)} ingredient lines, "
                             f"expected {MIN_LINES} to {MAX_LINES}")
    if head["тип"] not in DISH_TYPES:
        raise CatalogueError(f"{where}: type {head['тип']!r} is not one of {', '.join(DISH_TYPES)}")
    return (upper(head["блюдо"]), lines, head["способ"], head["время"], upper(head["тип"]),
            int(head["порций"]))


def build(abbrev_path):
    usda = read_abbrev(abbrev_path)
    foods = read_foods()
    records = []
    for n, ndb, category, name, _ in foods:
        row = usda.get(ndb)
        if row is None:
            raise CatalogueError(f"{FOODS.name}:{n}: NDB {ndb} not in {abbrev_path}")
        values = []
        for col in (COL_FAT, COL_PROTEIN, COL_CARB, COL_KCAL, COL_WATER):
            if not row[col]:
                raise CatalogueError(f"{FOODS.name}:{n}: NDB {ndb} has no value in column {col}")
            values.append(number(row[col]))
        records.append([category, name, "0"] + values)
    known = {upper(r[1]) for r in records}
    dish_records = []
    for name, lines, method, minutes, kind, _ in read_dishes():
        fields = [name]
        for ingredient, grams in lines:
            key = upper(ingredient)
            if key not in known:
                raise CatalogueError(f"dish {name}: {ingredient!r} is not in the catalogue")
            fields += [key, grams]
        dish_records.append(fields + [method, minutes, kind])
    return encode(records), encode(dish_records), build_portions()


def build_portions():
    """sprav/portions.json: dish name in capitals -> portions, in UTF-8, laid out as the
    program saves it (two-space indents, names in code point order, a final line break)."""
    counts = {name: portions for name, _, _, _, _, portions in read_dishes()}
    return (json.dumps(counts, ensure_ascii=False, indent=2, sort_keys=True) + "\n").encode("utf-8")


def encode(records):
    for r in records:
        for field in r:
            check_field(field, f"record {r[0]!r}")
    return "".join("|".join(r) + EOL for r in records).encode(ENCODING)


def decode(data, what):
    text = data.decode(ENCODING)
    if not text.endswith(EOL):
        raise CatalogueError(f"{what}: does not end with '#' CR LF")
    records = text[: -len(EOL)].split(EOL)
    for r in records:
        if "\r" in r or "\n" in r or "\x1a" in r or "#" in r:
            raise CatalogueError(f"{what}: broken record {r[:60]!r}")
    return [r.split("|") for r in records]


def energy_outliers(ingredients):
    """Foods whose energy is far from 9 fat + 4 protein + 4 carbohydrate (Atwater)."""
    out = []
    for r in ingredients:
        fat, protein, carb, kcal = (float(x.replace(",", ".")) for x in r[3:7])
        estimate = 9 * fat + 4 * protein + 4 * carb
        gap = abs(kcal - estimate)
        if gap >= ENERGY_SLACK and gap > ENERGY_SHARE * estimate:
            out.append((r[1], kcal, round(estimate)))
    return out


def check_energy_notes(outliers, foods):
    """Every outlier is explained in foods.tsv, and no explanation outlives its outlier."""
    notes = {name: note for _, _, _, name, note in foods if note}
    far = {name for name, _, _ in outliers}
    unexplained = [f"{name} ({kcal:g} kcal, 9F+4P+4C gives {estimate})"
                   for name, kcal, estimate in outliers if name not in notes]
    if unexplained:
        raise CatalogueError(f"energy far from 9F+4P+4C without an '{ENERGY_NOTE}' comment in "
                             f"{FOODS.name}: " + "; ".join(unexplained))
    stale = sorted(set(notes) - far)
    if stale:
        raise CatalogueError(f"{FOODS.name}: energy notes on foods that match 9F+4P+4C: "
                             + ", ".join(stale))
    return notes


def verify(ingred, bluda):
    """Checks the two files as the program will read them; returns (ingredients, dishes)."""
    ingredients = decode(ingred, "ingred.dat")
    names, keys = set(), set()
    for r in ingredients:
        if len(r) != 8:
            raise CatalogueError(f"ingred.dat: {len(r)} fields in {r[:2]!r}")
        if len(r[1].encode(ENCODING)) < 3:
            raise CatalogueError(f"ingred.dat: name too short: {r[1]!r}")
        for x in r[2:]:
            if not NUMBER.match(x):
                raise CatalogueError(f"ingred.dat: {r[1]!r}: bad number {x!r}")
        if name_key(r[1]) in keys:
            raise CatalogueError(f"ingred.dat: {r[1]!r} is not unique in capitals (Ё as Е)")
        keys.add(name_key(r[1]))
        names.add(upper(r[1]))
    dishes = decode(bluda, "bluda.dat")
    for r in dishes:
        if len(r) < 6 or len(r) % 2:
            raise CatalogueError(f"bluda.dat: {r[0]!r}: {len(r)} fields")
        if r[0] != upper(r[0]) or r[-1] != upper(r[-1]):
            raise CatalogueError(f"bluda.dat: {r[0]!r}: name and type must be in capitals")
        if not re.fullmatch(r"[0-9]+", r[-2]):
            raise CatalogueError(f"bluda.dat: {r[0]!r}: bad time {r[-2]!r}")
        for ingredient, grams in zip(r[1:-3:2], r[2:-3:2]):
            if ingredient not in names:
                raise CatalogueError(f"bluda.dat: {r[0]!r}: unknown ingredient {ingredient!r}")
            if not NUMBER.match(grams):
                raise CatalogueError(f"bluda.dat: {r[0]!r}: bad mass {grams!r}")
    return ingredients, dishes


def verify_portions(data, dishes):
    """Every dish has a count, and every count belongs to a dish."""
    try:
        counts = json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise CatalogueError(f"portions.json: not UTF-8 JSON: {e}") from e
    if not isinstance(counts, dict):
        raise CatalogueError("portions.json: not a JSON object")
    names = {r[0] for r in dishes}
    for name, count in counts.items():
        if name not in names:
            raise CatalogueError(f"portions.json: {name!r} is no dish of bluda.dat")
        if type(count) is not int or not MIN_PORTIONS <= count <= MAX_PORTIONS:
            raise CatalogueError(f"portions.json: {name!r}: {count!r} is not a count "
                                 f"of {MIN_PORTIONS} to {MAX_PORTIONS}")
    missing = sorted(names - set(counts))
    if missing:
        raise CatalogueError("portions.json: no count for " + ", ".join(missing))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("abbrev", nargs="?", help="path to ABBREV.txt (or ABBREV.txt.gz)")
    p.add_argument("--check", action="store_true", help="verify the committed files, write nothing")
    p.add_argument("--data", type=Path, default=DATA,
                   help="folder of ingred.dat, bluda.dat and portions.json")
    p.add_argument("--portions", action="store_true",
                   help="write portions.json from dishes.txt alone (no ABBREV.txt needed)")
    p.add_argument("--energy", action="store_true",
                   help="list the foods whose kcal is far from 9F+4P+4C, with their reasons")
    args = p.parse_args()
    ingred_path, bluda_path = args.data / "ingred.dat", args.data / "bluda.dat"
    portions_path = args.data / "portions.json"
    try:
        if args.check:
            ingred, bluda = ingred_path.read_bytes(), bluda_path.read_bytes()
            portions = portions_path.read_bytes()
            if portions != build_portions():
                raise CatalogueError(f"{portions_path} differs from dishes.txt; "
                                     "rerun build.py --portions")
            if args.abbrev:
                fresh = build(args.abbrev)
                for path, have, want in ((ingred_path, ingred, fresh[0]), (bluda_path, bluda, fresh[1])):
                    if have != want:
                        raise CatalogueError(f"{path} differs from a fresh build; rerun build.py")
        elif args.portions:
            ingred, bluda = ingred_path.read_bytes(), bluda_path.read_bytes()
            portions = build_portions()
            verify_portions(portions, verify(ingred, bluda)[1])
            portions_path.write_bytes(portions)
        else:
            if not args.abbrev:
                p.error("ABBREV.txt is needed to build")
            ingred, bluda, portions = build(args.abbrev)
            verify_portions(portions, verify(ingred, bluda)[1])
            args.data.mkdir(parents=True, exist_ok=True)
            ingred_path.write_bytes(ingred)
            bluda_path.write_bytes(bluda)
            portions_path.write_bytes(portions)
        ingredients, dishes = verify(ingred, bluda)
        verify_portions(portions, dishes)
        outliers = energy_outliers(ingredients)
        notes = check_energy_notes(outliers, read_foods())
    except (CatalogueError, OSError) as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    if args.energy:
        for name, kcal, estimate in outliers:
            print(f"{name}: {kcal:g} kcal, 9F+4P+4C gives {estimate}: {notes[name]}")
    print(f"{len(ingredients)} ingredients, {len(dishes)} dishes: ok; "
          f"{len(ingredients) - len(outliers)} match 9F+4P+4C within {ENERGY_SHARE:.0%}, "
          f"{len(outliers)} explained")
    return 0


if __name__ == "__main__":
    sys.exit(main())
