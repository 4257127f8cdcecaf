#!/usr/bin/env python3
"""Writes the hangars "1pre" to "60pre" over Assets/Scenes/hangar_base.json.

Each hangar only changes where its Play button leads. With --build it also puts the opening
scene, the menu, the credits and the hangars at the head of build.json, keeping every other
entry after them in its order.
"""
import json
import pathlib
import sys

LEVELS = 60
SCENES = pathlib.Path(__file__).resolve().parent.parent / "Assets" / "Scenes"
HEAD = ["intro", "Menu", "Credits"]


def hangar(n):
    return {
        "extends": "hangar_base",
        "objects": [
            {"name": "HangarCanvas",
             "children": [{"name": "Play", "components": {"Button": {"textArg": str(n)}}}]}
        ],
    }


def write_json(path, value):
    text = json.dumps(value, indent=1, ensure_ascii=False) + "\n"
    # Write beside and rename, so that a reader never sees half a file.
    tmp = path.with_suffix(".json.tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(path)


def main():
    names = []
    for n in range(1, LEVELS + 1):
        write_json(SCENES / f"{n}pre.json", hangar(n))
        names.append(f"{n}pre")
    if "--build" in sys.argv[1:]:
        build_file = SCENES / "build.json"
        old = json.loads(build_file.read_text(encoding="utf-8")).get("scenes", [])
        ours = HEAD + names
        write_json(build_file, {"scenes": ours + [s for s in old if s not in ours]})


if __name__ == "__main__":
    main()
