#!/usr/bin/env python3
"""Writes the sixty campaign levels Assets/Scenes/1.json .. 60.json.

Each level extends level_base and only sets what makes it itself; the whole difficulty curve
is the table below. Run from anywhere: python3 tools/make-levels.py (--check only compares)
"""
import pathlib

from generated import emit_json, finish

SCENES = pathlib.Path(__file__).resolve().parent.parent / "Assets" / "Scenes"

# level: (boss threshold setdeger, seconds between spawn cycles, cycles in the first wave,
#         boss, stage head start, extras)
# Every kill is worth 10, so the threshold is the kills before the boss: it grows slowly, which
# keeps every level within a few minutes. What makes a later level harder is what comes at the
# player: the stage window (the score walks the fourteen stages at 120, 250, 300, 500, 800, ...
# 4500) starts that many points ahead, so later levels open on bigger, faster, tougher rocks and
# on shooting ships; cycles come closer together, first waves are longer, bosses stronger.
# Extras: formation spawners
# (plan-a, plan-b, plan-slow), crossing craft, the portal ending, the two craft revealed at
# 4000 points, the artillery hint, and the objects that open the endless and boss modes.
LEVELS = {
    1: (250, 3.00, 1, 1, 0, []),
    2: (260, 2.97, 1, 1, 0, ["artillery-hint"]),
    3: (270, 2.94, 1, 1, 0, ["plan-slow"]),
    4: (280, 2.91, 1, 1, 0, []),
    5: (290, 2.88, 1, 1, 0, []),
    6: (300, 2.85, 1, 1, 0, []),
    7: (310, 2.82, 1, 2, 0, []),
    8: (320, 2.79, 1, 2, 20, ["plan-a"]),
    9: (330, 2.76, 1, 2, 40, []),
    10: (340, 2.73, 1, 2, 60, ["endless-unlock"]),
    11: (460, 2.70, 1, 2, 80, []),
    12: (470, 2.66, 1, 2, 100, ["plan-b"]),
    13: (490, 2.63, 2, 3, 130, []),
    14: (500, 2.60, 2, 3, 160, []),
    15: (520, 2.57, 2, 3, 200, []),
    16: (540, 2.54, 2, 3, 300, []),
    17: (550, 2.51, 2, 3, 580, []),
    18: (570, 2.48, 2, 3, 640, ["plan-a"]),
    19: (580, 2.45, 2, 4, 700, []),
    20: (600, 2.42, 2, 4, 760, ["boss-unlock"]),
    21: (620, 2.39, 2, 4, 820, []),
    22: (630, 2.36, 2, 4, 880, ["plan-b"]),
    23: (650, 2.33, 2, 4, 940, []),
    24: (660, 2.30, 2, 4, 1010, []),
    25: (680, 2.27, 3, 5, 1070, []),
    26: (700, 2.24, 3, 5, 1130, []),
    27: (710, 2.21, 3, 5, 1200, []),
    28: (730, 2.18, 3, 5, 1260, ["plan-a"]),
    29: (740, 2.15, 3, 5, 1330, ["portal"]),
    30: (760, 2.12, 3, 5, 1400, []),
    31: (780, 2.09, 3, 6, 1460, []),
    32: (790, 2.06, 3, 6, 1530, ["plan-b"]),
    33: (810, 2.03, 3, 6, 1600, []),
    34: (820, 2.00, 3, 6, 1670, []),
    35: (840, 1.97, 3, 6, 1740, []),
    36: (860, 1.94, 3, 6, 1810, ["crossing"]),
    37: (870, 1.91, 4, 7, 1880, []),
    38: (890, 1.88, 4, 7, 1950, ["plan-a"]),
    39: (900, 1.85, 4, 7, 2020, []),
    40: (920, 1.82, 4, 7, 2090, []),
    41: (940, 1.79, 4, 7, 2160, []),
    42: (950, 1.78, 4, 7, 2240, ["plan-b"]),
    43: (970, 1.77, 4, 8, 2310, []),
    44: (980, 1.76, 4, 8, 2380, []),
    45: (1000, 1.75, 4, 8, 2460, []),
    46: (1020, 1.74, 4, 8, 2530, ["crossing"]),
    47: (1030, 1.73, 4, 8, 2600, []),
    48: (1050, 1.72, 4, 8, 2680, ["plan-a"]),
    49: (1060, 1.71, 5, 9, 2750, []),
    50: (1080, 1.70, 5, 9, 2830, ["plan-a"]),
    51: (1090, 1.62, 5, 9, 2880, []),
    52: (1100, 1.60, 5, 9, 2920, ["plan-b"]),
    53: (1110, 1.58, 5, 9, 2970, []),
    54: (1120, 1.56, 5, 9, 3020, ["reveal-4000"]),
    55: (1130, 1.54, 5, 10, 3060, []),
    56: (1140, 1.52, 5, 10, 3110, ["crossing"]),
    57: (1150, 1.50, 5, 10, 3160, []),
    58: (1160, 1.48, 5, 10, 3210, ["plan-a"]),
    59: (1170, 1.46, 5, 10, 3250, []),
    60: (1180, 1.44, 5, 10, 3330, ["last"]),
}

# From a level on, a stage sends enemy ships instead of its rock: (first level, stage, template).
# Drifters hover in the arena and shoot; the calm kind shoots less often. A later entry for the
# same stage takes over from its level on: as the rocks of the later stages grow, the ships among
# them turn calm, so that the weight of a level rises evenly instead of piling up in the middle. Ships that run straight for the home planet come once
# per cycle as a stage, which no fighter outlasts; they stay with the endless mode's extras.
STAGE_SHIPS = [
    (4, 4, "EnemyDrifter"),
    (10, 6, "EnemyDrifter"),
    (20, 8, "EnemyDrifter"),
    (30, 10, "EnemyDrifter"),
    (36, 8, "EnemyDrifterCalm"),
    (40, 12, "EnemyDrifterCalm"),
    (46, 10, "EnemyDrifterCalm"),
]


# Up to this level the hovering formation is a trio that fires seldom, and the drifters and the
# mid-boss are their calm kinds, so that a first player meets enemy fire before its full weight.
CALM_UP_TO = 10


# Half-width and depth of the drops: the stages' x, the pick-ups, the mid-boss, the black hole and
# the swooping formation (which spreads 6 either side and should stay mostly on screen). The depth
# lies above the top edge of the screen (z 15 for the level camera), so that drops fly in.
DROP_LINE = [6, 0, 20]


def calm(template):
    return template if template.endswith("Calm") else template + "Calm"


def stage_field(i):
    return "asteroid" if i == 1 else "asteroid%d" % i


def extras(kind):
    if kind == "plan-slow":
        return [{"name": "PlanSlow", "position": [-8, 0, 36], "components": {
            "lev3plan": {"planBgemi": "@FormationPlanSlow"}}}]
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
    setdeger, pace, cycles, boss, head, kinds = LEVELS[n]
    gc = {"setdeger": setdeger, "olusturmasuresi": pace, "asteroidset": cycles, "randomPos": DROP_LINE}
    if head:
        gc["stageHead"] = head
    if n <= CALM_UP_TO:
        gc["galaga1"] = "@FormationGalagaTrio"
        gc["arabosobjesi"] = "@EnemyMidBossCalm"
    for first, stage, template in STAGE_SHIPS:
        if n >= first:
            gc[stage_field(stage)] = "@" + calm(template) if n <= CALM_UP_TO else "@" + template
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
        assert b[0] > a[0] and b[1] < a[1] and b[2] >= a[2] and b[3] >= a[3] and b[4] >= a[4], (a, b)


def main():
    check_curve()
    for n in range(1, 61):
        emit_json(SCENES / ("%d.json" % n), level(n))
    finish("make-levels.py")


if __name__ == "__main__":
    main()
