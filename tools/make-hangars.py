#!/usr/bin/env python3
"""Writes the hangars "1pre" to "60pre" over Assets/Scenes/hangar_base.json.

Each hangar only changes where its Play button leads: the build number of its level, the
position of the level in build.json. With --build it first puts the opening scene, the menu,
the credits and the hangars at the head of build.json, keeping every other entry after them in
its order. Run it again whenever build.json changes.
"""
import json
import pathlib
import sys

LEVELS = 60
SCENES = pathlib.Path(__file__).resolve().parent.parent / "Assets" / "Scenes"
HEAD = ["intro", "Menu", "Credits"]


def hangar(build_number):
    return {
        "extends": "hangar_base",
        "objects": [
            {"name": "HangarCanvas",
             "children": [{"name": "Play", "components": {"Button": {"intArg": build_number}}}]}
        ],
    }


def write_json(path, value):
    text = json.dumps(value, indent=1, ensure_ascii=False) + "\n"
    # Write beside and rename, so that a reader never sees half a file.
    tmp = path.with_suffix(".json.tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(path)


def main():
    names = [f"{n}pre" for n in range(1, LEVELS + 1)]
    build_file = SCENES / "build.json"
    order = json.loads(build_file.read_text(encoding="utf-8")).get("scenes", [])
    if "--build" in sys.argv[1:]:
        ours = HEAD + names
        order = ours + [s for s in order if s not in ours]
        write_json(build_file, {"scenes": order})
    for n in range(1, LEVELS + 1):
        if str(n) not in order:
            sys.exit(f"level {n} is not in {build_file}: its hangar would lead nowhere")
        write_json(SCENES / f"{n}pre.json", hangar(order.index(str(n))))


if __name__ == "__main__":
    main()
