#!/usr/bin/env python3
"""Cuts DejaVu Sans and DejaVu Sans Bold down to the characters the game can draw, for the
browser build's download: every character in the texts of the shipped scenes, templates and
settings, every character of the code's string literals, and all of printable ASCII (scores,
counts and times are put together while playing). A character outside these draws as the
font's box (.notdef, kept with its outline), as a character missing from a font always does.

Usage: web/fonts.py FONT_FOLDER OUT_FOLDER"""
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
# A C++ string literal, its escapes left in.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{1,2}|.)")
SIMPLE = {"n": "\n", "t": "\t", "0": ""}


def unescape(match):
    e = match.group(1)
    if e[0] in "uU":
        return chr(int(e[1:], 16))
    if e[0] == "x":
        return ""  # a byte of a UTF-8 sequence spelled out: such texts are written plainly here
    return SIMPLE.get(e, e)


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_texts(v)


def content_characters():
    chars = set()
    assets = ROOT / "Assets"
    for path in sorted([*(assets / "Scenes").rglob("*.json"), *(assets / "Prefabs").rglob("*.json"),
                        assets / "settings.json"]):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            sys.exit(f"web/fonts.py: cannot read {path}: {e}")
        for text in json_texts(data):
            chars.update(text)
    return chars


def code_characters():
    chars = set()
    for folder in ("engine", "Assets/Scripts", "Assets/Autopilot"):
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".cc", ".h"):
                continue
            for literal in LITERAL.findall(path.read_text(encoding="utf-8")):
                chars.update(ESCAPE.sub(unescape, literal))
    return chars


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    chars = content_characters() | code_characters() | {chr(c) for c in range(0x20, 0x7F)}
    codes = sorted(ord(c) for c in chars if ord(c) >= 0x20)
    unicodes = ",".join(f"U+{c:04X}" for c in codes)
    for name in FONTS:
        # The game draws through FreeType without shaping: the layout tables are dead weight;
        # hinting and the kerning table stay, so the text looks as it does on the desktop.
        subprocess.run(["pyftsubset", str(source / name), f"--unicodes={unicodes}", f"--output-file={out / name}",
                        "--notdef-outline", "--legacy-kern", "--layout-features=",
                        "--drop-tables+=GSUB,GPOS,GDEF,MATH,FFTM"], check=True)
    print(f"{len(codes)} characters: {''.join(chr(c) for c in codes if c > 0x7E)}")


if __name__ == "__main__":
    main()
