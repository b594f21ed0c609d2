"""The battlefield: the shared street grid and coins, the three environments, the six levels.

One map serves every level: a square arena of 280 m walled at 146 m from the centre, crossed by
a street grid (the centre lines x = 0, z = 0 and the ring at 90 m) on which the coins lie. The
desert and the snow share building footprints (the snow reuses the desert levels); the
industrial zone has its own. Blocks keep an open yard at their middle where the fights are.
"""

import math
import random

from common import (audio, box_collider, comp, grey, inst, mesh, obj, part, shade, vec)
import models
import scenery

ARENA = 140          # playable half-width
WALL = 146           # the walls' inner face
ROAD_HALF = 7
LANES = (-90, 0, 90)

# ---- coins: on the streets, so no building of any environment stands on one


def coin_points():
    pts = []
    for d in (20, 40, 60):
        pts += [(0, d), (0, -d), (d, 0), (-d, 0)]
    for s in (-90, 90):
        for t in (-60, -30, 0, 30, 60):
            pts += [(s, t), (t, s)]
    pts += [(90, 90), (-90, 90), (90, -90), (-90, -90)]
    for s in (-1, 1):
        for t in (-1, 1):
            pts += [(s * 120, t * 45), (s * 45, t * 120)]
    pts += [(0, 120), (0, -120), (120, 0), (-120, 0)]
    # Drawn prefixes (30 to 43 coins) should cover the whole map: shuffle once, the same way
    # every time.
    rng = random.Random(11)
    rng.shuffle(pts)
    return pts


# ---- footprints of the buildings: (kind, x, z, yaw, scale) in the +x +z block, mirrored


# Buildings flank the streets; an avenue about 20 m wide runs along each block's diagonal, from
# the central crossroads through the yard to the ring road, so the fights have room and every
# approach from the outskirts is open (checked by `avenue_problems`).
BLOCK_A = {  # desert and snow
    (1, 1): [("hall", 20, 50, 90, (1, 1, 1)), ("house", 50, 22, 0, (1.2, 1, 1)), ("tower", 22, 76, 0, (1, 1, 1)),
             ("watertower", 76, 22, 0, (1, 1, 1))],
    (-1, 1): [("house", 22, 52, 90, (1.3, 1.1, 1.2)), ("tower", 50, 22, 0, (1, 1.2, 1)),
              ("hall", 24, 76, 0, (1, 1, 1)), ("windmill", 76, 46, 0, (1, 1, 1))],
    (-1, -1): [("house", 50, 22, 0, (1.2, 1.3, 1.2)), ("hall", 22, 54, 90, (1, 1, 1)),
               ("house", 76, 50, 0, (1, 1, 1)), ("watertower", 46, 76, 0, (1, 1, 1))],
    (1, -1): [("tower", 22, 46, 0, (1, 1.3, 1)), ("house", 56, 22, 0, (1.5, 1, 1)),
              ("house", 24, 72, 90, (1.2, 1, 1.1)), ("windmill", 72, 50, 0, (1, 1, 1))],
}

BLOCK_B = {  # industrial
    (1, 1): [("factoryhall", 56, 18, 0), ("storagetank", 22, 50, 0), ("containers", 20, 74, 90),
             ("chimney", 77, 46, 0)],
    (-1, 1): [("warehouse", 20, 56, 90), ("chimney", 56, 20, 0), ("storagetank", 50, 77, 0),
              ("containers", 76, 30, 0)],
    (-1, -1): [("factoryhall", 56, 18, 0), ("office", 22, 52, 0), ("storagetank", 22, 72, 0),
               ("office", 76, 46, 0)],
    (1, -1): [("containers", 22, 50, 90), ("storagetank", 50, 22, 0), ("warehouse", 30, 76, 0),
              ("chimney", 76, 50, 0)],
}

AVENUE_HALF = 10


def avenue_problems(layout):
    """Buildings must keep off the blocks' diagonal avenues and the ring road."""
    out = []
    for q, items in (BLOCK_A if layout == "A" else BLOCK_B).items():
        for item in items:
            kind, x, z, yaw = item[:4]
            scale = item[4] if len(item) > 4 else (1, 1, 1)
            hx, hz = extent(kind, yaw, scale)
            x0, x1, z0, z1 = x - hx, x + hx, z - hz, z + hz
            gap = 0 if (x0 <= z1 and z0 <= x1) else min(abs(x0 - z1), abs(z0 - x1)) / math.sqrt(2)
            if gap < AVENUE_HALF:
                out.append("layout %s block %s: %s at (%g, %g) is %.1f m from the avenue's middle" %
                           (layout, q, kind, x, z, gap))
            if x1 > 90 - ROAD_HALF or z1 > 90 - ROAD_HALF or x0 < ROAD_HALF + 2 or z0 < ROAD_HALF + 2:
                out.append("layout %s block %s: %s at (%g, %g) stands on a street" % (layout, q, kind, x, z))
    return out


# Half-extents of the footprints, for the clearance checks.
HALF = {"house": (5, 5), "tower": (3.5, 3.5), "hall": (8, 6), "watertower": (2.8, 2.8), "windmill": (1.6, 1.6),
        "factoryhall": (12.2, 8.2), "storagetank": (4.6, 4.6), "containers": (6, 3.9), "warehouse": (10, 6),
        "chimney": (3, 3), "office": (6, 5)}

YARDS = [(50, 50), (-50, 50), (-50, -50), (50, -50)]


def mirror(q, x, z, yaw):
    sx, sz = q
    y = yaw
    if sx < 0:
        y = -y
    if sz < 0:
        y = 180 - y
    return sx * x, sz * z, y % 360


def footprints(layout):
    """(kind, x, z, yaw, scale) of every building of a layout, in world coordinates."""
    out = []
    for q, items in (BLOCK_A if layout == "A" else BLOCK_B).items():
        for item in items:
            kind, x, z, yaw = item[:4]
            scale = item[4] if len(item) > 4 else (1, 1, 1)
            wx, wz, wy = mirror(q, x, z, yaw)
            out.append((kind, wx, wz, wy, scale))
    return out


def extent(kind, yaw, scale):
    hx, hz = HALF.get(kind, (1, 1))
    hx, hz = hx * scale[0], hz * scale[2]
    if int(round(yaw)) % 180 == 90:
        hx, hz = hz, hx
    return hx, hz


# ---- clearance: nothing stands on a coin, a start, a save zone or an enemy

class Clearance:
    def __init__(self, name):
        self.name = name
        self.spots = []   # (x, z, radius, what)
        self.problems = []

    def keep(self, x, z, radius, what):
        self.spots.append((x, z, radius, what))

    def place(self, x, z, hx, hz, what):
        for sx, sz, rad, w in self.spots:
            dx = max(abs(sx - x) - hx, 0)
            dz = max(abs(sz - z) - hz, 0)
            if math.hypot(dx, dz) < rad:
                self.problems.append("%s: %s at (%g, %g) stands on %s at (%g, %g)" % (self.name, what, x, z, w, sx, sz))


def coin_clearance(name):
    c = Clearance(name)
    for (x, z) in coin_points():
        c.keep(x, z, 4.5, "a coin point")
    return c


# ---- environments


def terrain(color, road_color, mark_color=None):
    """The ground, named "Terrain" (projectiles test the name), with the street grid on it."""
    size = 900
    # The ground collides as a slab whose top is the surface: a height field lets a driving
    # hull sink into it or catch on its cell edges (docs/scenes.md, "Needs").
    ground = obj("Terrain", comps=[
        box_collider((size, 2, size), (0, -1, 0), friction=0.8),
        mesh("Terrain", (size, 0, size), color),
    ])
    roads = []
    for lane in LANES:
        roads.append(part("RoadX%d" % lane, "Plane", (2 * WALL, 1, 2 * ROAD_HALF), road_color, (0, 0.02, lane)))
        roads.append(part("RoadZ%d" % lane, "Plane", (2 * ROAD_HALF, 1, 2 * WALL), road_color, (lane, 0.025, 0)))
    if mark_color:
        for lane in LANES:
            for t in range(-135, 136, 12):
                if any(abs(t - l) < 9 for l in LANES):
                    continue
                roads.append(part("DashX%d_%d" % (lane, t), "Plane", (5, 1, 0.3), mark_color, (t, 0.035, lane)))
                roads.append(part("DashZ%d_%d" % (lane, t), "Plane", (0.3, 1, 5), mark_color, (lane, 0.04, t)))
    return [ground, obj("Streets", children=roads)]


def boundary(theme):
    """Walls all round the arena, with a ridge of scenery on top of them."""
    thick, height = 6, 9
    c = {"desert": [0.66, 0.48, 0.33], "snow": [0.86, 0.88, 0.92], "industrial": [0.5, 0.5, 0.5]}[theme]
    centers, sizes, kids = [], [], []
    for i, (x, z, sx, sz) in enumerate([(0, WALL + thick / 2, 2 * WALL + 2 * thick, thick),
                                         (0, -WALL - thick / 2, 2 * WALL + 2 * thick, thick),
                                         (WALL + thick / 2, 0, thick, 2 * WALL),
                                         (-WALL - thick / 2, 0, thick, 2 * WALL)]):
        centers.append([x, height / 2, z])
        sizes.append([sx, height, sz])
        kids.append(part("Wall%d" % i, "Box", (sx, height, sz), c, (x, height / 2, z)))
        if theme == "industrial":
            kids.append(part("Cap%d" % i, "Box", (sx + 0.4, 0.6, sz + 0.4), [0.85, 0.65, 0.1], (x, height, z)))
    # A ridge of boulders (or snowbanks, or stacked containers) breaks the straight line.
    rng = random.Random({"desert": 3, "snow": 5, "industrial": 7}[theme])
    for i in range(40):
        side = i % 4
        t = -WALL + (i // 4 + 0.5) * (2 * WALL / 10)
        w = rng.uniform(9, 16)
        h = rng.uniform(7, 14)
        x, z = [(t, WALL + 6), (t, -WALL - 6), (WALL + 6, t), (-WALL - 6, t)][side]
        shape = "Box" if theme == "industrial" else "Sphere"
        col = shade(c, rng.uniform(0.85, 1.1))
        if theme == "industrial":
            col = rng.choice([[0.7, 0.2, 0.15], [0.15, 0.35, 0.6], [0.2, 0.5, 0.3], [0.6, 0.6, 0.62]])
            kids.append(part("Ridge%d" % i, shape, (12, 2.6, 2.5), col, (x, height + 1.3, z),
                             (0, 0 if side < 2 else 90, 0)))
        else:
            kids.append(part("Ridge%d" % i, shape, (w, h, w * 0.8), col, (x, height * 0.6, z)))
    return obj("Boundary", comps=[comp("MeshCollider", boxCenters=centers, boxSizes=sizes)], children=kids)


def horizon(theme):
    """Far mountains or mesas outside the walls."""
    kids = []
    rng = random.Random(21)
    for i in range(14):
        a = i / 14 * 2 * math.pi + rng.uniform(-0.1, 0.1)
        d = rng.uniform(260, 340)
        x, z = math.cos(a) * d, math.sin(a) * d
        if theme == "desert":
            kids.append(inst("Mesa%d" % i, "scenery/desert/mesa.json", (x, 0, z), (0, rng.uniform(0, 360), 0),
                             (rng.uniform(0.7, 1.3), rng.uniform(0.6, 1.4), rng.uniform(0.7, 1.3))))
        else:
            folder = "snow" if theme == "snow" else "industrial"
            kids.append(inst("Mountain%d" % i, "scenery/%s/mountain.json" % folder, (x, 0, z),
                             (0, rng.uniform(0, 360), 0), (rng.uniform(0.8, 1.4), rng.uniform(0.7, 1.5), 1)))
    return obj("Horizon", children=kids)


def sun(color, rot, intensity=1.0):
    return obj("Sun", None, rot, comps=[comp("Light", color=vec(color), intensity=intensity, directional=True)])


def buildings(theme, layout, clear):
    kids = []
    for i, (kind, x, z, yaw, scale) in enumerate(footprints(layout)):
        folder = theme if layout == "A" else "industrial"
        hx, hz = extent(kind, yaw, scale)
        clear.place(x, z, hx, hz, kind)
        kids.append(inst("%s%d" % (kind.capitalize(), i + 1), scenery.path_of(folder, kind), (x, 0, z),
                         (0, yaw, 0), scale))
    return obj("Buildings", children=kids)


def props(theme, spots, clear, name="Props"):
    """Small things by the roads and in the outskirts: (template, x, z, yaw, half-size)."""
    kids = []
    for i, (tpl, x, z, yaw, half) in enumerate(spots):
        hx, hz = half if isinstance(half, tuple) else (half, half)
        clear.place(x, z, hx, hz, tpl)
        kids.append(inst("%s%d" % (tpl.split("/")[-1].split(".")[0].capitalize(), i + 1), tpl, (x, 0, z),
                         (0, yaw, 0)))
    return obj(name, children=kids)


def mirrored(points):
    out = []
    for (x, z) in points:
        for sx in (-1, 1):
            for sz in (-1, 1):
                out.append((sx * x, sz * z))
    return out


def desert_or_snow(theme, clear):
    """Environments 1 and 3: the same footprints, adobe in the sun or timber in the snow."""
    desert = theme == "desert"
    tree = "scenery/desert/palm.json" if desert else "scenery/snow/pine.json"
    rock = "scenery/%s/rock.json" % theme
    spots = []
    # Trees along the streets, between the blocks.
    for (x, z) in mirrored([(12, 36), (36, 12), (12, 52), (52, 12), (80, 12), (12, 80), (100, 12), (12, 100)]):
        spots.append((tree, x, z, (x * 7 + z * 3) % 360, 0.6))
    # The outskirts: rocks, trees, windmills, signs.
    for (x, z) in mirrored([(128, 78), (78, 128), (128, 22), (22, 128)]):
        spots.append((rock, x, z, (x + z) % 360, 3.0))
    for (x, z) in mirrored([(104, 62), (62, 104), (132, 110), (110, 132)]):
        spots.append((tree, x, z, (x * 3) % 360, 0.6))
    for (x, z) in [(106, -28), (-106, 28)]:
        spots.append(("scenery/%s/windmill.json" % theme, x, z, 0, 1.6))
    for (x, z) in [(11, 25), (-11, -25), (25, -11), (-25, 11)]:
        spots.append(("scenery/%s/sign.json" % theme, x, z, 0, 0.4))
    if not desert:
        for (x, z) in [(34, 45), (-34, -45), (108, -70), (-70, 108)]:
            spots.append(("scenery/snow/snowman.json", x, z, (x * 5) % 360, 0.9))
    kids = [
        sun([1.0, 0.93, 0.8] if desert else [0.9, 0.94, 1.0], (48, -35, 0), 1.1 if desert else 0.9),
        obj("Ground", children=terrain([0.83, 0.7, 0.49] if desert else [0.9, 0.92, 0.96],
                                       [0.68, 0.56, 0.4] if desert else [0.62, 0.64, 0.68])),
        boundary(theme),
        horizon(theme),
        buildings(theme, "A", clear),
        props(theme, spots, clear),
    ]
    if not desert:
        kids.append(obj("Ice", children=[
            part("Pond", "Cylinder", (26, 0.05, 18), [0.7, 0.85, 0.95], (-118, 0.03, -20)),
            part("Pond2", "Cylinder", (20, 0.05, 14), [0.7, 0.85, 0.95], (118, 0.03, 20))]))
    return obj({"desert": "Desert", "snow": "Snow"}[theme], active=False, children=kids)


def industrial(clear):
    spots = []
    for (x, z) in mirrored([(12, 36), (36, 12), (12, 60), (60, 12), (100, 12), (12, 100)]):
        spots.append(("scenery/industrial/floodlight.json", x, z, (x * 7 + z * 3) % 360, 0.5))
    for (x, z) in [(11, 25), (-11, -25), (25, -11), (-25, 11)]:
        spots.append(("scenery/industrial/sign.json", x, z, 0, 0.4))
    spots += [
        ("scenery/industrial/crane.json", 122, 82, 90, 9.5),
        ("scenery/industrial/crane.json", -122, -82, 90, 9.5),
        ("scenery/industrial/helipad.json", -120, 82, 0, 5),
        ("scenery/industrial/piperack.json", 96, 134, 0, (12, 2)),
        ("scenery/industrial/piperack.json", -96, -134, 0, (12, 2)),
        ("scenery/industrial/office.json", 126, -96, 0, 6),
        ("scenery/industrial/containers.json", 128, 22, 90, 6),
        ("scenery/industrial/containers.json", -128, -22, 90, 6),
        ("scenery/industrial/storagetank.json", 24, 130, 0, 4.6),
        ("scenery/industrial/storagetank.json", -24, -130, 0, 4.6),
        ("scenery/industrial/warehouse.json", 84, -128, 0, 10),
        ("scenery/industrial/warehouse.json", -84, 128, 0, 10),
        ("scenery/industrial/rock.json", 108, 30, 0, 3),
        ("scenery/industrial/rock.json", -108, -30, 0, 3),
    ]
    kids = [
        sun([0.95, 0.93, 0.9], (42, 20, 0), 0.95),
        obj("Ground", children=terrain([0.47, 0.47, 0.45], [0.3, 0.3, 0.31], [0.85, 0.8, 0.3])),
        boundary("industrial"),
        horizon("industrial"),
        buildings("industrial", "B", clear),
        props("industrial", spots, clear),
    ]
    return obj("Industrial", active=False, children=kids)


def snow_extras():
    """Shown only in the snow: drifts off the streets."""
    kids = []
    rng = random.Random(9)
    for i in range(24):
        x, z = rng.uniform(-130, 130), rng.uniform(-130, 130)
        if min(abs(x - l) for l in LANES) < 12 or min(abs(z - l) for l in LANES) < 12:
            continue
        kids.append(part("Drift%d" % i, "Sphere", (8, 1.2, 5), [0.95, 0.97, 1.0], (x, 0.1, z), (0, rng.uniform(0, 180), 0)))
    return obj("SnowExtras", active=False, children=kids)


# ---- levels

ENEMY_TEMPLATES = {"tank": "enemies/Tank001.json", "turret": "enemies/Turret.json", "mech": "enemies/Mech.json"}

# Per level: start, save zone, enemies (kind, x, z, yaw, name), spawner points (enemy tanks
# "Tank001"), props (template, x, z, yaw, half-size), kill target and time limit.
DESERT_LEVELS = [
    {
        "start": (-118, -118, 45), "zone": (118, 118),
        "enemies": [("tank", -45, -48, 220, "Raider Tank"), ("tank", 48, -42, 270, "Raider Tank#2"),
                    ("turret", 13, 13, 225, "Bunker Turret"), ("mech", -45, 45, 160, "Strider Mech")],
        "spawns": [(45, 46, 200)],
        "props": [("bunkerwall", 13, 13, 45, 4.5), ("sandbags", -36, -60, 0, 3.2), ("tanktrap", -62, -96, 0, 1.2),
                  ("tanktrap", -96, -62, 0, 1.2), ("crate", -38, -56, 0, 1), ("barrel", -52, -54, 0, 0.6)],
        "kills": 4, "time": 210,
    },
    {
        "start": (118, -118, 315), "zone": (-118, 118),
        "enemies": [("tank", 45, -48, 200, "Raider Tank"), ("tank", -45, -45, 90, "Raider Tank#2"),
                    ("turret", 13, -13, 135, "Bunker Turret"), ("turret", -13, 13, 315, "Bunker Turret#2"),
                    ("mech", -45, 45, 135, "Strider Mech"), ("mech", 116, 64, 180, "Strider Mech#2")],
        "spawns": [(45, 48, 180), (-112, 20, 90)],
        "props": [("bunkerwall", 13, -13, 135, 4.5), ("bunkerwall", -13, 13, 315, 4.5),
                  ("sandbags", 58, -58, 0, 3.2), ("barrier", 104, -80, 90, 2), ("barrier", 80, -104, 0, 2),
                  ("crate", 40, -58, 20, 1), ("tanktrap", -100, 40, 0, 1.2)],
        "kills": 6, "time": 270,
    },
    {
        "start": (-118, 118, 135), "zone": (118, -118),
        "enemies": [("tank", -45, 45, 120, "Raider Tank"), ("tank", 45, 45, 250, "Raider Tank#2"),
                    ("tank", 45, -45, 300, "Raider Tank#3"),
                    ("turret", 13, 13, 270, "Bunker Turret"), ("turret", -13, -13, 45, "Bunker Turret#2"),
                    ("turret", 102, 102, 225, "Bunker Turret#3"),
                    ("mech", -100, -100, 45, "Strider Mech"), ("mech", 70, 118, 200, "Strider Mech#2"),
                    ("mech", -118, -28, 90, "Strider Mech#3")],
        "spawns": [(-45, -45, 45), (110, -60, 270)],
        "props": [("bunkerwall", 13, 13, 45, 4.5), ("bunkerwall", -13, -13, 225, 4.5),
                  ("bunkerwall", 102, 102, 45, 4.5), ("sandbags", -50, 56, 0, 3.2), ("sandbags", 56, 52, 90, 3.2),
                  ("tanktrap", -62, 100, 0, 1.2), ("tanktrap", -100, 62, 0, 1.2), ("barrier", 104, -40, 90, 2)],
        "kills": 8, "time": 330,
    },
]

INDUSTRIAL_LEVELS = [
    {
        "start": (-62, -122, 20), "zone": (62, 122),
        "enemies": [("tank", -48, -46, 200, "Hauler Tank"), ("tank", 48, -46, 160, "Hauler Tank#2"),
                    ("turret", 13, -13, 180, "Gate Turret"), ("mech", 46, 46, 180, "Foundry Mech")],
        "spawns": [(-48, 46, 180)],
        "props": [("bunkerwall", 13, -13, 180, 4.5), ("barrier", -30, -104, 0, 2), ("barrier", 30, -104, 0, 2),
                  ("barrel", -40, -36, 0, 0.6), ("barrel", -38, -38, 0, 0.6), ("crate", 54, -38, 0, 1)],
        "kills": 4, "time": 210,
    },
    {
        "start": (-122, 62, 100), "zone": (122, -62),
        "enemies": [("tank", -48, 46, 90, "Hauler Tank"), ("tank", 48, 48, 270, "Hauler Tank#2"),
                    ("turret", -13, -13, 270, "Gate Turret"), ("turret", 13, 13, 270, "Gate Turret#2"),
                    ("mech", -48, -46, 0, "Foundry Mech"), ("mech", 112, 108, 225, "Foundry Mech#2")],
        "spawns": [(48, -46, 270), (108, 56, 270)],
        "props": [("bunkerwall", -13, -13, 270, 4.5), ("bunkerwall", 13, 13, 270, 4.5),
                  ("barrier", -104, 30, 90, 2), ("barrier", -104, 80, 90, 2), ("tanktrap", 60, 100, 0, 1.2),
                  ("crate", -56, 38, 0, 1)],
        "kills": 6, "time": 270,
    },
    {
        "start": (118, 118, 225), "zone": (-118, -118),
        "enemies": [("tank", 48, 46, 225, "Hauler Tank"), ("tank", -48, 46, 135, "Hauler Tank#2"),
                    ("tank", 48, -46, 315, "Hauler Tank#3"),
                    ("turret", 13, 13, 45, "Gate Turret"), ("turret", -13, -13, 225, "Gate Turret#2"),
                    ("turret", -104, -104, 45, "Gate Turret#3"),
                    ("mech", -48, -46, 45, "Foundry Mech"), ("mech", -112, 108, 135, "Foundry Mech#2"),
                    ("mech", 104, -110, 315, "Foundry Mech#3")],
        "spawns": [(-108, 56, 90), (60, -108, 0)],
        "props": [("bunkerwall", 13, 13, 45, 4.5), ("bunkerwall", -13, -13, 225, 4.5),
                  ("bunkerwall", -104, -104, 45, 4.5), ("barrier", 104, 80, 90, 2), ("barrier", 80, 104, 0, 2),
                  ("tanktrap", -60, -100, 0, 1.2), ("tanktrap", -100, -60, 0, 1.2)],
        "kills": 8, "time": 330,
    },
]


def enemy(kind, x, z, yaw, name):
    return inst(name.split("#")[0] if "#" not in name else name.replace("#", " "), ENEMY_TEMPLATES[kind],
                (x, 0, z), (0, yaw, 0))


def save_zone(path, x, z, vehicle_paths):
    """The save zone: off until the level is cleared. Child 0 is its marker."""
    green = [0.3, 1, 0.45]
    robot = inst("ZoneRobot", "models/Robot0.json", (0, 0, 0), active=False, comps=[
        comp("CutSceneRobomaterialSet", RoboMaterial=["materials/robot_ironclad.material",
                                                      "materials/robot_thunderbolt.material"],
             RoboRenderer=[path + "/ZoneRobot/" + p for p in ("Torso", "ChestPlate", "LegL/ThighL", "LegR/ThighR", "Head")]),
    ], children=[
        obj("ZoneCamera", (2.5, 3.6, 13), (8, 190, 0), comps=[comp("Camera", isMain=True, farClip=900,
                                                                   fieldOfView=55)]),
        obj("Salute", (0, 3, 0), comps=[audio("robot_ready.wav", play=True)]),
    ])
    blast = obj("ZoneExplosion", (0, 0, -14), active=False, comps=[
        comp("ParticleRenderer", effect="Explosion", maxParticleSize=9, duration=2.5, emissionRate=90,
             particleLifetime=1.4, color=[1, 0.55, 0.15]),
        audio("explosion.wav", play=True),
    ], children=[
        obj("Smoke", (0, 4, 0), comps=[comp("ParticleRenderer", effect="Smoke", looping=True, maxParticleSize=10,
                                             emissionRate=16, particleLifetime=4, color=[0.2, 0.2, 0.2, 0.85])]),
        obj("Flash", (0, 6, 0), comps=[comp("Light", color=[1, 0.6, 0.2], intensity=3, directional=False,
                                            range=40)]),
        part("Bunker", "Box", (9, 2.6, 5), grey(0.32), (0, 1.3, 0)),
        part("Rubble", "Box", (3, 1, 2.5), grey(0.25), (4, 0.5, 2.5), (0, 30, 12)),
    ])
    marker = obj("Marker", children=[
        part("Beam", "Cylinder", (12, 40, 12), green + [0.18], (0, 20, 0)),
        part("Ring", "Cylinder", (14, 0.12, 14), green + [0.6], (0, 0.08, 0)),
        obj("Flare", (0, 9, 0), comps=[comp("RotateFlareHolder")], children=[
            part("Star", "Box", (1.6, 1.6, 1.6), green),
            part("Star2", "Box", (1.1, 2.4, 1.1), [0.8, 1, 0.85], None, (45, 0, 45))]),
        obj("Spin", (0, 0.5, 0), comps=[comp("HeliFanRotation", Speed=60, HeliAxisToRotate="Y")], children=[
            part("ArrowN", "Cone", (1.6, 2, 0.4), green, (0, 0.5, 6.5), (90, 0, 0)),
            part("ArrowS", "Cone", (1.6, 2, 0.4), green, (0, 0.5, -6.5), (-90, 0, 0)),
            part("ArrowE", "Cone", (0.4, 2, 1.6), green, (6.5, 0.5, 0), (0, 0, -90)),
            part("ArrowW", "Cone", (0.4, 2, 1.6), green, (-6.5, 0.5, 0), (0, 0, 90))]),
    ])
    return obj("SaveZone", (x, 0, z), active=False, comps=[
        box_collider((14, 8, 14), (0, 4, 0), trigger=True),
        comp("EndPointAction", Robot=path + "/ZoneRobot", BaseExplosionEffect=path + "/ZoneExplosion",
             TransformationBtns="/HUD/TransformBtns"),
        comp("MinimapMarker", kind="SaveZone", color=vec(green), keepOnRim=True),
    ], children=[
        marker,
        part("Pad", "Cylinder", (15, 0.15, 15), [0.3, 0.34, 0.3], (0, 0.07, 0)),
        part("PadH", "Box", (1.2, 0.05, 7), [0.9, 0.9, 0.9], (0, 0.16, 0)),
        robot, blast,
    ])


def level(list_name, index, data, clear, snow_caps):
    path = "/Levels/%s/Level%d" % (list_name, index + 1)
    kids = []
    sx, sz, syaw = data["start"]
    kids.append(obj("StartPoint", (sx, 0, sz), (0, syaw, 0)))
    clear.keep(sx, sz, 14, "the start of %s level %d" % (list_name, index + 1))
    zx, zz = data["zone"]
    clear.keep(zx, zz, 11, "the save zone of %s level %d" % (list_name, index + 1))
    enemies = []
    for (kind, x, z, yaw, name) in data["enemies"]:
        clear.keep(x, z, {"tank": 4.5, "turret": 3.0, "mech": 4}[kind], name)
        enemies.append(enemy(kind, x, z, yaw, name))
    kids.append(obj("Enemies", children=enemies))
    points = []
    for i, (x, z, yaw) in enumerate(data["spawns"]):
        clear.keep(x, z, 4.5, "spawn point %d" % (i + 1))
        points.append(obj("SpawnPoint%d" % (i + 1), (x, 0, z), (0, yaw, 0)))
    kids.append(obj("EnemySpawner", comps=[comp("EnemySpawner", Enemy="enemies/Tank001.json")], children=points))
    level_props = []
    caps = []
    for i, (tpl, x, z, yaw, half) in enumerate(data["props"]):
        level_props.append(inst("%s%d" % (tpl.capitalize(), i + 1), "scenery/props/%s.json" % tpl, (x, 0, z),
                                (0, yaw, 0)))
        if tpl in ("bunkerwall", "sandbags", "barrier", "crate"):
            h = {"bunkerwall": 1.5, "sandbags": 1.2, "barrier": 1.15, "crate": 1.65}[tpl]
            w = {"bunkerwall": 8.5, "sandbags": 6, "barrier": 4, "crate": 1.6}[tpl]
            caps.append(part("Cap%d" % (i + 1), "Box", (w, 0.2, 1.0 if tpl != "crate" else 1.6), [0.96, 0.97, 1],
                             (x, h, z), (0, yaw, 0)))
    kids.append(obj("Fortifications", children=level_props))
    if snow_caps:
        kids.append(obj("SnowCaps", active=False, children=caps))
    kids.append(save_zone(path + "/SaveZone", zx, zz, None))
    return obj("Level%d" % (index + 1), active=False, children=kids)


def check_levels_against(clear, levels):
    """Props of the levels must not stand on the shared spots either."""
    for data in levels:
        for (tpl, x, z, yaw, half) in data["props"]:
            # A bunker wall surrounds its turret on purpose.
            if tpl == "bunkerwall":
                continue
            clear.place(x, z, half, half, tpl)
