#!/usr/bin/env python3
"""Turns help.txt into data/help.rtf (Windows-1251 RTF, Cyrillic as \\'xx escapes).

    help_rtf.py            writes data/help.rtf
    help_rtf.py --check    fails unless data/help.rtf equals a fresh conversion

help.txt: "= " a title, "== " a heading, "* " a list item, other lines are paragraphs.
"""

import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE / "help.txt"
TARGET = HERE.parent.parent / "data" / "help.rtf"

HEADER = (
    r"{\rtf1\ansi\ansicpg1251\deff0\deflang1049"
    r"{\fonttbl{\f0\fswiss\fcharset204 Arial;}}"
    "\r\n"
    r"\viewkind4\uc1\pard\sa120\f0\fs22" "\r\n"
)


def escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.extend(f"\\'{b:02x}" for b in ch.encode("cp1251"))
    return "".join(out)


def convert(source):
    parts = [HEADER]
    for line in source.splitlines():
        line = line.strip()
        if not line:
            continue
        if line.startswith("== "):
            parts.append(r"\pard\sb240\sa120\b\fs26 " + escape(line[3:]) + r"\b0\fs22\par")
        elif line.startswith("= "):
            parts.append(r"\pard\sa200\qc\b\fs32 " + escape(line[2:]) + r"\b0\fs22\par")
        elif line.startswith("* "):
            parts.append(r"\pard\fi-240\li480\sa80\bullet  " + escape(line[2:]) + r"\par")
        else:
            parts.append(r"\pard\sa120 " + escape(line) + r"\par")
        parts.append("\r\n")
    parts.append("}\r\n")
    return "".join(parts).encode("ascii")


def main():
    data = convert(SOURCE.read_text(encoding="utf-8"))
    if "--check" in sys.argv[1:]:
        if not TARGET.exists() or TARGET.read_bytes() != data:
            print(f"error: {TARGET} differs from {SOURCE.name}; rerun help_rtf.py", file=sys.stderr)
            return 1
        print("help.rtf: ok")
        return 0
    TARGET.write_bytes(data)
    print(f"wrote {TARGET}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
