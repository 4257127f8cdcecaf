#!/usr/bin/env python3
"""Writes the sixty campaign levels Assets/Scenes/1.json .. 60.json.

Each level extends level_base and only sets what makes it itself; the whole difficulty curve
is the table below. Run from anywhere: python3 tools/make-levels.py (--check only compares)
"""
import pathlib

from generated import emit_json, finish

SCENES = pathlib.Path(__file__).resolve().parent.parent / "Assets" / "Scenes"

# level: (boss threshold setdeger, seconds between spawn cycles, cycles in the first wave,
#         boss, extras)
# The score walks the fourteen stages (120, 250, 300, 500, 800, ... 4500), so a higher
# threshold also means later, harder stages before the boss comes. Extras: formation spawners
# (plan-a, plan-b, plan-slow), crossing craft, the portal ending, the two craft revealed at
# 4000 points, the artillery hint, and the objects that open the endless and boss modes.
LEVELS = {
    1: (300, 3.00, 1, 1, []),
    2: (380, 2.97, 1, 1, ["artillery-hint"]),
    3: (450, 2.94, 1, 1, ["plan-slow"]),
    4: (530, 2.91, 1, 1, []),
    5: (600, 2.88, 1, 1, []),
    6: (680, 2.85, 1, 1, []),
    7: (750, 2.82, 1, 2, []),
    8: (830, 2.79, 1, 2, ["plan-a"]),
    9: (900, 2.76, 1, 2, []),
    10: (980, 2.73, 1, 2, ["endless-unlock"]),
    11: (1050, 2.70, 1, 2, []),
    12: (1130, 2.66, 1, 2, ["plan-b"]),
    13: (1200, 2.63, 2, 3, []),
    14: (1280, 2.60, 2, 3, []),
    15: (1350, 2.57, 2, 3, []),
    16: (1430, 2.54, 2, 3, []),
    17: (1500, 2.51, 2, 3, []),
    18: (1580, 2.48, 2, 3, ["plan-a"]),
    19: (1650, 2.45, 2, 4, []),
    20: (1730, 2.42, 2, 4, ["boss-unlock"]),
    21: (1800, 2.39, 2, 4, []),
    22: (1880, 2.36, 2, 4, ["plan-b"]),
    23: (1950, 2.33, 2, 4, []),
    24: (2030, 2.30, 2, 4, []),
    25: (2100, 2.27, 3, 5, []),
    26: (2180, 2.24, 3, 5, []),
    27: (2250, 2.21, 3, 5, []),
    28: (2330, 2.18, 3, 5, ["plan-a"]),
    29: (2400, 2.15, 3, 5, ["portal"]),
    30: (2480, 2.12, 3, 5, []),
    31: (2550, 2.09, 3, 6, []),
    32: (2630, 2.06, 3, 6, ["plan-b"]),
    33: (2700, 2.03, 3, 6, []),
    34: (2780, 2.00, 3, 6, []),
    35: (2850, 1.97, 3, 6, []),
    36: (2930, 1.94, 3, 6, ["crossing"]),
    37: (3000, 1.91, 4, 7, []),
    38: (3080, 1.88, 4, 7, ["plan-a"]),
    39: (3150, 1.85, 4, 7, []),
    40: (3230, 1.82, 4, 7, []),
    41: (3300, 1.79, 4, 7, []),
    42: (3380, 1.76, 4, 7, ["plan-b"]),
    43: (3450, 1.73, 4, 8, []),
    44: (3530, 1.70, 4, 8, []),
    45: (3600, 1.67, 4, 8, []),
    46: (3680, 1.64, 4, 8, ["crossing"]),
    47: (3750, 1.61, 4, 8, []),
    48: (3830, 1.58, 4, 8, ["plan-a"]),
    49: (3900, 1.55, 5, 9, []),
    50: (3980, 1.52, 5, 9, ["plan-a"]),
    51: (4050, 1.49, 5, 9, []),
    52: (4130, 1.46, 5, 9, ["plan-b"]),
    53: (4200, 1.43, 5, 9, []),
    54: (4280, 1.40, 5, 9, ["reveal-4000"]),
    55: (4350, 1.37, 5, 10, []),
    56: (4430, 1.34, 5, 10, ["crossing"]),
    57: (4500, 1.31, 5, 10, []),
    58: (4580, 1.28, 5, 10, ["plan-a"]),
    59: (4650, 1.25, 5, 10, ["plan-b"]),
    60: (4730, 1.22, 5, 10, ["last"]),
}

# From a level on, a stage sends enemy ships instead of its rock: (first level, stage, template).
# Drifters hover in the arena and shoot. Ships that run straight for the home planet come once
# per cycle as a stage, which no fighter outlasts; they stay with the endless mode's extras.
STAGE_SHIPS = [
    (4, 4, "EnemyDrifter"),
    (10, 6, "EnemyDrifter"),
    (20, 8, "EnemyDrifter"),
    (30, 10, "EnemyDrifter"),
    (40, 12, "EnemyDrifter"),
    (50, 13, "EnemyDrifter"),
]


# Half-width and depth of the drops: the stages' x, the pick-ups, the mid-boss, the black hole and
# the swooping formation (which spreads 6 either side and should stay mostly on screen). The depth
# lies above the top edge of the screen (z 15 for the level camera), so that drops fly in.
DROP_LINE = [6, 0, 20]


def stage_field(i):
    return "asteroid" if i == 1 else "asteroid%d" % i


def extras(kind):
    if kind == "plan-slow":
        return [{"name": "PlanSlow", "position": [-8, 0, 36], "components": {
            "lev3plan": {"planBgemi": "@FormationPlanB"}}}]
    if kind == "plan-a":
        return [{"name": "PlanA", "position": [8, 0, 36], "components": {
            "planAolusturma": {"planAgemi": "@FormationPlanA"}}}]
    if kind == "plan-b":
        return [{"name": "PlanB", "position": [-8, 0, 36], "components": {
            "planBolusturma": {"planBgemi": "@FormationPlanB"}}}]
    if kind == "crossing":
        return [{"name": "Crossing", "components": {"broolustur": {"bro7": "@FormationBro"}}}]
    if kind == "portal":
        return [
            {"name": "PortalWatch", "components": {"portal29": {"portal": "/Portal", "patlama": "/PortalBlast"}}},
            {"prefab": "HazardPortal", "name": "Portal", "shown": False, "position": [0, 0, -4]},
            {"prefab": "FxExplosionBig", "name": "PortalBlast", "shown": False, "position": [0, 0, -4]},
        ]
    if kind == "reveal-4000":
        return [
            {"name": "Reveal", "position": [0, 0, 12], "components": {"lev54spawn": {
                "bro1": "/RevealLeft", "bro2": "/RevealRight", "efekt": "@FxReveal"}}},
            {"prefab": "EnemyDrifter", "name": "RevealLeft", "shown": False, "position": [-5, 0, 12]},
            {"prefab": "EnemyDrifter", "name": "RevealRight", "shown": False, "position": [5, 0, 12]},
        ]
    raise ValueError(kind)


# Objects put on the victory panel are created when the level is won.
ON_VICTORY = {
    "endless-unlock": {"name": "EndlessUnlock", "components": {"modaktif": {}}},
    "boss-unlock": {"name": "BossModeUnlock", "components": {"modaktif2": {}}},
    # There is no level after the last one.
    "last": {"name": "Next", "remove": True},
}


def level(n):
    setdeger, pace, cycles, boss, kinds = LEVELS[n]
    gc = {"setdeger": setdeger, "olusturmasuresi": pace, "asteroidset": cycles, "randomPos": DROP_LINE}
    for first, stage, template in STAGE_SHIPS:
        if n >= first:
            gc[stage_field(stage)] = "@" + template
    control = {"name": "GameControl", "components": {"GameControl": gc}}
    hud = []
    won = [ON_VICTORY[k] for k in kinds if k in ON_VICTORY]
    if won:
        hud.append({"name": "Victory", "children": won})
    if "artillery-hint" in kinds:
        # The hint sits with the controller so that the artillery button's press also hides it.
        control["components"]["lev2artillerry"] = {"okobjesi": "Hud/ArtilleryHint"}
        hud += [
            {"name": "Artillery", "components": {"Button": {"alsoCall": ["okonlandır"]}}},
            {"name": "ArtilleryHint", "components": {"Label": {
                "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [-160, 357],
                "size": [320, 50], "text": "ARTILLERY READY >", "fontSize": 28, "bold": True,
                "color": "#ffd23fff"}}},
        ]
    if hud:
        control["children"] = [{"name": "Hud", "children": hud}]
    objects = [control, {"name": "BossSpawner", "components": {"bosskod": {"boss": "@Boss%d" % boss}}}]
    for kind in kinds:
        if kind not in ON_VICTORY and kind != "artillery-hint":
            objects += extras(kind)
    return {"extends": "level_base", "objects": objects}


def check_curve():
    rows = [LEVELS[n] for n in range(1, 61)]
    assert sorted(LEVELS) == list(range(1, 61))
    for a, b in zip(rows, rows[1:]):
        assert b[0] > a[0] and b[1] < a[1] and b[2] >= a[2] and b[3] >= a[3], (a, b)


def main():
    check_curve()
    for n in range(1, 61):
        emit_json(SCENES / ("%d.json" % n), level(n))
    finish("make-levels.py")


if __name__ == "__main__":
    main()
