"""The level table: eight levels, each with its kill target, time limit and enemy strength, and
its layout in the desert (which the snow plays too) and in the industrial zone.

Level n of every environment shares the kill target, time and strength (one array each in the
battle manager); the layouts differ. A layout gives, in metres on the map (x east, z north):

- "start": (x, z, yaw) of the player; "zone": (x, z) of the save zone;
- "tanks", "turrets", "mechs": (x, z, yaw) each; every turret stands in a bunker wall;
- "hunters": (x, z) of tanks that see the player anywhere on the map and drive at them, so
  nobody wins by hiding at the start: each has an open road to the start;
- "spawns": (x, z, yaw) of the spawner's points: reinforcements, placed deep on the route (by
  the save zone in later levels), so they are met late;
- "props": (template, x, z, yaw, half-size) of the level's fortifications.

The menu's level screen has as many level buttons as this table has levels.
"""

# Kill target, time limit (s), enemy health (times the templates' own). The work rises with the
# kill target; the health only a little, so the first vehicle needs two tank shells (three robot
# shots) for a tank on every level and is not left far behind the others on the late ones. The
# times are proposed by fit_times.py from `ironshift balance` in both forms: each leaves the
# slowest tank win 17 % and the slowest robot win 8 %, and the median margin falls by at least
# 1 point from level to level in every environment (docs/scenes.md, "Balance").
CURVE = [
    (4, 685, 0.9),
    (5, 660, 0.91),
    (6, 545, 0.93),
    (7, 520, 0.94),
    (8, 385, 0.96),
    (9, 345, 0.97),
    (10, 365, 0.99),
    (11, 305, 1.0),
]

DESERT = [
    {   # 1: corner to corner along the south-west avenue
        "start": (-118, -118, 45), "zone": (118, 118),
        "tanks": [(-58, -38, 220), (48, -42, 270)], "turrets": [(13, 13, 225)], "mechs": [(-45, 45, 160)],
        "hunters": [(-25, -25)], "spawns": [(45, 46, 200)],
        "props": [("sandbags", -36, -60, 0, 3.2), ("tanktrap", -62, -96, 0, 1.2), ("tanktrap", -96, -62, 0, 1.2),
                  ("crate", -38, -56, 0, 1), ("barrel", -52, -54, 0, 0.6)],
    },
    {   # 2: from the south-east corner, past two bunkers, to the north-west
        "start": (118, -118, 315), "zone": (-118, 118),
        "tanks": [(45, -48, 200), (-45, -45, 90)], "turrets": [(13, -13, 135), (-13, 13, 135)],
        "mechs": [(-45, 45, 135), (-100, -40, 90)], "hunters": [(30, -30)],
        "spawns": [(45, 48, 180), (-112, 20, 90)],
        "props": [("sandbags", 58, -58, 0, 3.2), ("barrier", 104, -80, 90, 2), ("barrier", 80, -104, 0, 2),
                  ("crate", 40, -58, 20, 1), ("tanktrap", -100, 40, 0, 1.2)],
    },
    {   # 3: three bunkers, mechs in the outskirts
        "start": (-118, 118, 135), "zone": (118, -118),
        "tanks": [(-60, 35, 120), (45, 45, 250), (45, -45, 300)],
        "turrets": [(13, 13, 270), (-13, -13, 45), (102, 102, 225)],
        "mechs": [(-100, -100, 45), (70, 118, 200), (-118, -28, 90)], "hunters": [(-30, 30)],
        "spawns": [(-45, -45, 45), (110, -60, 270)],
        "props": [("sandbags", -50, 56, 0, 3.2), ("sandbags", 56, 52, 90, 3.2), ("tanktrap", -62, 100, 0, 1.2),
                  ("tanktrap", -100, 62, 0, 1.2), ("barrier", 104, -40, 90, 2)],
    },
    {   # 4: up the north road through a fortified crossroads; mechs hold the far end
        "start": (0, -128, 0), "zone": (0, 128),
        "tanks": [(-50, -50, 45), (50, 50, 200), (90, -30, 270)],
        "turrets": [(13, 13, 200), (-13, -13, 20)], "mechs": [(30, 100, 200), (-30, 100, 160)],
        "hunters": [(0, -40)], "spawns": [(45, 118, 200), (-45, 118, 160)],
        "props": [("sandbags", 8, -60, 90, 3.2), ("tanktrap", -8, -75, 0, 1.2), ("tanktrap", 8, 75, 0, 1.2),
                  ("barrier", -20, 80, 90, 2), ("barrier", 20, 80, 90, 2), ("crate", 36, 100, 0, 1)],
    },
    {   # 5: east to west; bunkers in the western yards and on the ring road before the zone
        "start": (128, 0, 270), "zone": (-128, 0),
        "tanks": [(60, -50, 270), (60, 50, 270), (30, -30, 300)],
        "turrets": [(-50, 50, 110), (-50, -50, 70), (-90, 0, 90)],
        "mechs": [(-104, 40, 90), (-104, -40, 90)], "hunters": [(40, 0)],
        "spawns": [(-118, 60, 135), (-118, -60, 45)],
        "props": [("sandbags", -80, 12, 0, 3.2), ("sandbags", -80, -12, 0, 3.2), ("barrier", -60, 70, 0, 2),
                  ("barrier", -60, -70, 0, 2), ("tanktrap", 75, 8, 0, 1.2), ("crate", -36, 62, 0, 1)],
    },
    {   # 6: round the ring road from the south-west to the east, bunkers on both yards
        "start": (-60, -128, 0), "zone": (118, 60),
        "tanks": [(-30, -30, 45), (90, -60, 0), (0, -90, 90), (90, 20, 0)],
        "turrets": [(50, -50, 315), (50, 50, 225), (-40, -80, 30)],
        "mechs": [(118, 30, 270), (100, 100, 225)], "hunters": [(-60, -50)],
        "spawns": [(80, 80, 225)],
        "props": [("sandbags", 60, -40, 90, 3.2), ("sandbags", 40, 60, 0, 3.2), ("barrier", 30, -60, 90, 2),
                  ("tanktrap", -75, -90, 0, 1.2), ("crate", 102, 24, 0, 1), ("barrel", 100, 22, 0, 0.6)],
    },
    {   # 7: from the north down to a fortified south-west corner
        "start": (0, 128, 180), "zone": (-118, -118),
        "tanks": [(30, 30, 225), (-40, 40, 135), (-90, 30, 180), (30, -90, 270)],
        "turrets": [(-50, -50, 45), (40, 80, 200), (-13, -13, 45)],
        "mechs": [(-70, -118, 90), (-118, -70, 0)], "hunters": [(0, 40)],
        "spawns": [(-100, -40, 180), (0, -60, 180)],
        "props": [("sandbags", -60, -36, 0, 3.2), ("sandbags", -36, -60, 90, 3.2), ("tanktrap", -75, -75, 0, 1.2),
                  ("crate", -22, -36, 0, 1)],
    },
    {   # 8: the fortress: bunkers on the crossroads and on the ring, reinforcements on the way in
        "start": (-128, 60, 90), "zone": (128, -60),
        "tanks": [(-50, 50, 90), (50, 50, 180), (-50, -50, 45), (50, -50, 300), (90, 0, 270)],
        "turrets": [(13, -13, 315), (-13, 13, 135), (90, -90, 315)],
        "mechs": [(-60, -110, 45), (70, -118, 0), (0, 90, 180)], "hunters": [(-60, 62), (-90, 100)],
        "spawns": [(45, -90, 0)],
        "props": [("sandbags", 60, 40, 0, 3.2), ("sandbags", -60, -40, 0, 3.2), ("barrier", 100, -20, 90, 2),
                  ("tanktrap", 30, -30, 0, 1.2), ("tanktrap", -30, 30, 0, 1.2),
                  ("crate", 80, -20, 0, 1)],
    },
]

INDUSTRIAL = [
    {   # 1: from the south gate to the north yard
        "start": (-62, -122, 20), "zone": (62, 122),
        "tanks": [(-48, -46, 200), (48, -46, 160)], "turrets": [(13, -13, 180)], "mechs": [(46, 46, 180)],
        "hunters": [(-62, -60)], "spawns": [(-30, 90, 180)],
        "props": [("barrier", -30, -104, 0, 2), ("barrier", 30, -104, 0, 2), ("barrel", -40, -36, 0, 0.6),
                  ("barrel", -38, -38, 0, 0.6), ("crate", 54, -38, 0, 1)],
    },
    {   # 2: west to east past the gates
        "start": (-122, 62, 100), "zone": (122, -62),
        "tanks": [(-48, 46, 90), (48, 48, 270)], "turrets": [(-13, -13, 270), (13, 13, 270)],
        "mechs": [(-48, -46, 0), (112, 108, 225)], "hunters": [(-60, 62)],
        "spawns": [(48, -46, 270), (108, 56, 270)],
        "props": [("barrier", -104, 30, 90, 2), ("barrier", -104, 80, 90, 2), ("tanktrap", 60, 100, 0, 1.2),
                  ("crate", -56, 38, 0, 1)],
    },
    {   # 3: from the north-east corner to the south-west one
        "start": (118, 118, 225), "zone": (-118, -118),
        "tanks": [(48, 46, 225), (-48, 46, 135), (48, -46, 315)],
        "turrets": [(13, 13, 45), (-13, -13, 225), (-70, -104, 45)],
        "mechs": [(-100, -30, 45), (-112, 108, 135), (104, -110, 315)], "hunters": [(70, 70)],
        "spawns": [(-108, 56, 90), (60, -108, 0)],
        "props": [("barrier", 104, 80, 90, 2), ("barrier", 80, 104, 0, 2), ("tanktrap", -40, -100, 0, 1.2),
                  ("tanktrap", -100, -60, 0, 1.2)],
    },
    {   # 4: west to east down the main street; a gun on the ring road covers the zone
        "start": (-128, 0, 90), "zone": (128, 0),
        "tanks": [(48, 46, 270), (48, -46, 270), (-60, -110, 90)],
        "turrets": [(13, 13, 270), (13, -13, 270), (90, 0, 270)],
        "mechs": [(110, 60, 200), (-90, -60, 20)], "hunters": [(-40, 0)],
        "spawns": [(118, 40, 270)],
        "props": [("barrier", 80, 10, 0, 2), ("barrier", 80, -10, 0, 2), ("tanktrap", -75, 8, 0, 1.2),
                  ("crate", 30, 30, 0, 1), ("barrel", 32, 27, 0, 0.6)],
    },
    {   # 5: north to south; gates on the crossroads and on the southern ring road
        "start": (0, 128, 180), "zone": (0, -128),
        "tanks": [(48, 46, 180), (-48, -46, 0), (-40, -80, 0), (90, -30, 270)],
        "turrets": [(-13, -13, 0), (13, -13, 0), (0, -90, 0)],
        "mechs": [(-40, -110, 45), (40, -110, 315)], "hunters": [(0, 40)],
        "spawns": [(-60, -100, 30)],
        "props": [("barrier", -12, -76, 90, 2), ("barrier", 12, -76, 90, 2), ("tanktrap", -8, 75, 0, 1.2),
                  ("crate", -30, -30, 0, 1), ("barrel", 28, -32, 0, 0.6)],
    },
    {   # 6: the long way round: from the south-west corner east, up the east side and back west
        # along the north yards to the north-west corner
        "start": (-118, -118, 90), "zone": (-118, 118),
        "tanks": [(48, -46, 0), (112, 14, 0), (48, 46, 225), (-48, 46, 135)],
        "turrets": [(-60, -90, 45), (60, -100, 0), (90, 60, 225)],
        "mechs": [(100, 100, 225), (-30, 110, 180)], "hunters": [(-70, -70)],
        "spawns": [(-70, 104, 180)],
        "props": [("barrier", 104, -80, 90, 2), ("tanktrap", -75, -80, 0, 1.2),
                  ("crate", 54, -38, 0, 1)],
    },
    {   # 7: from the north-west to a fortified south-east
        "start": (-40, 126, 160), "zone": (110, -120),
        "tanks": [(-48, 46, 135), (0, 60, 180), (48, 46, 180), (-48, -46, 90), (60, -100, 315)],
        "turrets": [(90, -90, 315), (13, 13, 315), (-90, 60, 120)],
        "mechs": [(30, -30, 315), (60, -118, 90)], "hunters": [(-40, 70)],
        "spawns": [(110, -80, 270)],
        "props": [("barrier", 76, -86, 0, 2), ("tanktrap", 70, -75, 0, 1.2),
                  ("crate", -30, 30, 0, 1), ("barrel", 30, 30, 0, 0.6)],
    },
    {   # 8: the fortress: gates on the crossroads and on the ring, the zone guarded
        "start": (-118, 50, 90), "zone": (118, -50),
        "tanks": [(48, 46, 225), (-48, -46, 45), (48, -46, 300), (100, -100, 135), (90, 30, 270)],
        "turrets": [(13, 13, 225), (-13, -13, 45), (60, -100, 315)],
        "mechs": [(-40, -110, 45), (60, -118, 0), (0, 90, 180)], "hunters": [(-60, 50), (-30, -90)],
        "spawns": [(0, -60, 0)],
        "props": [("tanktrap", 30, -30, 0, 1.2),
                  ("tanktrap", -30, 30, 0, 1.2), ("crate", 70, -30, 0, 1)],
    },
]

assert len(DESERT) == len(CURVE) == len(INDUSTRIAL), "every level has its curve and both layouts"

LEVELS = [{"kills": k, "time": t, "strength": s, "desert": d, "industrial": i}
          for (k, t, s), d, i in zip(CURVE, DESERT, INDUSTRIAL)]

# What each environment's enemies are called on the aimed-enemy panel.
NAMES = {
    "desert": {"tank": "Raider Tank", "turret": "Bunker Turret", "mech": "Strider Mech", "hunter": "Stalker Tank"},
    "industrial": {"tank": "Hauler Tank", "turret": "Gate Turret", "mech": "Foundry Mech", "hunter": "Crusher Tank"},
}


def enemies_of(layout, names):
    """(kind, x, z, yaw, name) of a layout's placed enemies, numbered by kind."""
    out = []
    for kind in ("tank", "turret", "mech", "hunter"):
        spots = layout[kind + "s"]
        for n, spot in enumerate(spots):
            x, z = spot[0], spot[1]
            yaw = spot[2] if len(spot) > 2 else 0
            name = names[kind] + ("" if n == 0 else " %d" % (n + 1))
            out.append((kind, x, z, yaw, name))
    return out
