#!/usr/bin/env python3
"""Writes the hangars "1pre" to "60pre" over Assets/Scenes/hangar_base.json.

Each hangar only changes where its Play button leads: the build number of its level, the
position of the level in build.json. With --build it first puts the opening scene, the menu,
the credits and the hangars at the head of build.json, keeping every other entry after them in
its order. Run it again whenever build.json changes; --check only compares.
"""
import json
import pathlib
import sys

from generated import CHECK, emit_json, finish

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


def main():
    names = [f"{n}pre" for n in range(1, LEVELS + 1)]
    build_file = SCENES / "build.json"
    order = json.loads(build_file.read_text(encoding="utf-8")).get("scenes", [])
    if "--build" in sys.argv[1:] and not CHECK:
        ours = HEAD + names
        order = ours + [s for s in order if s not in ours]
        emit_json(build_file, {"scenes": order})
    for n in range(1, LEVELS + 1):
        if str(n) not in order:
            sys.exit(f"level {n} is not in {build_file}: its hangar would lead nowhere")
        emit_json(SCENES / f"{n}pre.json", hangar(order.index(str(n))))
    finish("make-hangars.py")


if __name__ == "__main__":
    main()
