"""The battlefield: the shared street grid and coins, the three environments, the levels' content.

One map serves every level: a square arena of 280 m walled at 146 m from the centre, crossed by
a street grid (the centre lines x = 0, z = 0 and the ring at 90 m) on which the coins lie. The
desert and the snow share building footprints (the snow reuses the desert levels); the
industrial zone has its own. Blocks keep an open yard at their middle where the fights are.
"""

import math
import random

from common import (audio, box_collider, comp, grey, inst, mesh, obj, part, r, shade, vec)
import levels
import models
from vehicles import VEHICLES
import scenery
import templates
import terrain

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


def spots_of(layout):
    """The outskirts' props of a layout: (template, x, z, yaw, half-size)."""
    return industrial_spots() if layout == "B" else desert_spots("desert")


_GROUNDS = {}


def ground_of(layout):
    """The height grid of a layout (A: desert and snow, B: industrial), made once: level under
    the buildings, the big props, and every level's start and save zone."""
    if layout not in _GROUNDS:
        flats = []
        for (kind, x, z, yaw, scale) in footprints(layout):
            hx, hz = extent(kind, yaw, scale)
            flats.append((x, z, hx + 2, hz + 2))
        for (tpl, x, z, yaw, half) in spots_of(layout):
            hx, hz = half if isinstance(half, tuple) else (half, half)
            if max(hx, hz) >= 2.5:
                flats.append((x, z, hx + 1, hz + 1))
        for lv in levels.LEVELS:
            data = lv["desert" if layout == "A" else "industrial"]
            sx, sz, _yaw = data["start"]
            zx, zz = data["zone"]
            flats += [(sx, sz, 7, 7), (zx, zz, 9, 9)]
        _GROUNDS[layout] = terrain.Ground(31 if layout == "A" else 47, flats, (LANES, ROAD_HALF), WALL)
    return _GROUNDS[layout]


def ground(layout, color, road_color, mark_color=None):
    """The ground "Terrain" (shells test the name) with its hills, the level ground beyond the
    walls, and the street grid on the level streets."""
    g = ground_of(layout)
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
    return [g.terrain(color), g.far_ground(shade(color, 0.95)), obj("Streets", children=roads)]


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


def props(layout, spots, clear, name="Props"):
    """Small things by the roads and in the outskirts: (template, x, z, yaw, half-size), each
    on the ground where it stands."""
    g = ground_of(layout)
    kids = []
    for i, (tpl, x, z, yaw, half) in enumerate(spots):
        hx, hz = half if isinstance(half, tuple) else (half, half)
        clear.place(x, z, hx, hz, tpl)
        kids.append(inst("%s%d" % (tpl.split("/")[-1].split(".")[0].capitalize(), i + 1), tpl,
                         (x, g.at(x, z), z), (0, yaw, 0)))
    return obj(name, children=kids)


def mirrored(points):
    out = []
    for (x, z) in points:
        for sx in (-1, 1):
            for sz in (-1, 1):
                out.append((sx * x, sz * z))
    return out


def desert_spots(theme):
    """Props of environments 1 and 3 (the snow adds its snowmen)."""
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
        # Out on the edges: a snowman by the yards would stand where the levels' fights are.
        for (x, z) in [(128, 40), (-128, -40), (108, -70), (-70, 108)]:
            spots.append(("scenery/snow/snowman.json", x, z, (x * 5) % 360, 0.9))
    return spots


def desert_or_snow(theme, clear):
    """Environments 1 and 3: the same footprints and hills, adobe in the sun or timber in the snow."""
    desert = theme == "desert"
    g = ground_of("A")
    kids = [
        sun([1.0, 0.93, 0.8] if desert else [0.9, 0.94, 1.0], (48, -35, 0), 1.1 if desert else 0.9),
        obj("Ground", children=ground("A", [0.83, 0.7, 0.49] if desert else [0.9, 0.92, 0.96],
                                      [0.68, 0.56, 0.4] if desert else [0.62, 0.64, 0.68])),
        boundary(theme),
        horizon(theme),
        buildings(theme, "A", clear),
        props("A", desert_spots(theme), clear),
    ]
    if not desert:
        kids.append(obj("Ice", children=[
            part("Pond", "Cylinder", (26, 0.05, 18), [0.7, 0.85, 0.95], (-118, g.at(-118, -20) + 0.03, -20)),
            part("Pond2", "Cylinder", (20, 0.05, 14), [0.7, 0.85, 0.95], (118, g.at(118, 20) + 0.03, 20))]))
    return obj({"desert": "Desert", "snow": "Snow"}[theme], active=False, children=kids)


def industrial_spots():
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
    return spots


def industrial(clear):
    kids = [
        sun([0.95, 0.93, 0.9], (42, 20, 0), 0.95),
        obj("Ground", children=ground("B", [0.47, 0.47, 0.45], [0.3, 0.3, 0.31], [0.85, 0.8, 0.3])),
        boundary("industrial"),
        horizon("industrial"),
        buildings("industrial", "B", clear),
        props("B", industrial_spots(), clear),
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
        y = ground_of("A").at(x, z) + 0.1
        kids.append(part("Drift%d" % i, "Sphere", (8, 1.2, 5), [0.95, 0.97, 1.0], (x, y, z),
                         (0, rng.uniform(0, 180), 0)))
    return obj("SnowExtras", active=False, children=kids)


# ---- levels

ENEMY_TEMPLATES = {"tank": "enemies/Tank001.json", "turret": "enemies/Turret.json", "mech": "enemies/Mech.json",
                   "hunter": "enemies/Tank001.json"}

# A hunter engages the player anywhere on the map: it drives at them until it stands within
# its StopRange and fires. (Mechs would come through walls: they close in by moving, not by
# driving.)
HUNTER_RANGE = 400
# The other placed tanks guard their ground: they engage a player who comes within this, so
# a fight does not draw in every tank on the map.
GUARD_RANGE = 65


def enemy(kind, x, z, yaw, name, strength, y):
    """An enemy of the level's strength: its health is the template's times `strength`."""
    if kind == "mech":
        fields = {"MechAIController": {"HitPoints": r(strength * templates.MECH_HP)}}
    else:
        hp = r(strength * (templates.TURRET_HP if kind == "turret" else templates.ENEMY_TANK_HP))
        fields = {"DamageController": {"HitPoints": hp}, "EnemyTankAI": {"HitPoints": hp}}
        if kind != "turret":
            fields["EnemyTankAI"]["maxCoverRange"] = HUNTER_RANGE if kind == "hunter" else GUARD_RANGE
    return inst(name, ENEMY_TEMPLATES[kind], (x, y, z), (0, yaw, 0), overrides={".": {"components": fields}})


def save_zone(path, x, y, z, vehicle_paths):
    """The save zone: off until the level is cleared. Child 0 is its marker."""
    green = [0.3, 1, 0.45]
    robot = inst("ZoneRobot", "models/Robot0.json", (0, 0, 0), active=False, comps=[
        comp("CutSceneRobomaterialSet",
             RoboMaterial=["materials/robot_%s.material" % v.key for v in VEHICLES],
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
    return obj("SaveZone", (x, y, z), active=False, comps=[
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


FORTIFICATIONS = {"bunkerwall": (1.5, 8.5), "sandbags": (1.2, 6), "barrier": (1.15, 4), "crate": (1.65, 1.6)}


def level(list_name, index, clear, snow_caps):
    """Level `index` of a list ("Desert" or "Industrial") from the level table; every turret
    stands in a bunker wall."""
    path = "/Levels/%s/Level%d" % (list_name, index + 1)
    env = list_name.lower()
    entry = levels.LEVELS[index]
    data = entry[env]
    g = ground_of("A" if env == "desert" else "B")
    # What the level puts down keeps the buildings and props of its environment off
    # (`clear`); its own fortifications keep off the coins and its own enemies (`own`).
    own = coin_clearance("%s level %d" % (list_name, index + 1))

    def keep(x, z, radius, what):
        clear.keep(x, z, radius, what)
        own.keep(x, z, radius, what)

    kids = []
    sx, sz, syaw = data["start"]
    kids.append(obj("StartPoint", (sx, g.at(sx, sz), sz), (0, syaw, 0)))
    keep(sx, sz, 14, "the start of %s level %d" % (list_name, index + 1))
    zx, zz = data["zone"]
    keep(zx, zz, 11, "the save zone of %s level %d" % (list_name, index + 1))
    # Fortifications leave the way into the zone open: a player who has done the work should
    # not have to find a gap under fire.
    own.keep(zx, zz, 30, "the approach to the save zone of %s level %d" % (list_name, index + 1))
    enemies = []
    for (kind, x, z, yaw, name) in levels.enemies_of(data, levels.NAMES[env]):
        keep(x, z, {"tank": 4.5, "turret": 3.0, "mech": 4, "hunter": 4.5}[kind],
                   "%s of %s level %d" % (name, list_name, index + 1))
        enemies.append(enemy(kind, x, z, yaw, name, entry["strength"], g.at(x, z)))
    kids.append(obj("Enemies", children=enemies))
    points = []
    for i, (x, z, yaw) in enumerate(data["spawns"]):
        keep(x, z, 4.5, "spawn point %d of %s level %d" % (i + 1, list_name, index + 1))
        points.append(obj("SpawnPoint%d" % (i + 1), (x, g.at(x, z) + 0.2, z), (0, yaw, 0)))
    kids.append(obj("EnemySpawner", comps=[comp("EnemySpawner", Enemy=reinforcement_template(index))],
                    children=points))
    level_props = []
    caps = []
    placed = [("bunkerwall", x, z, yaw, 4.5) for (x, z, yaw) in data["turrets"]] + list(data["props"])
    for i, (tpl, x, z, yaw, half) in enumerate(placed):
        if tpl != "bunkerwall":
            own.place(x, z, half, half, tpl)
        y = g.at(x, z)
        level_props.append(inst("%s%d" % (tpl.capitalize(), i + 1), "scenery/props/%s.json" % tpl, (x, y, z),
                                (0, yaw, 0)))
        if tpl in FORTIFICATIONS:
            h, w = FORTIFICATIONS[tpl]
            caps.append(part("Cap%d" % (i + 1), "Box", (w, 0.2, 1.0 if tpl != "crate" else 1.6), [0.96, 0.97, 1],
                             (x, y + h, z), (0, yaw, 0)))
    kids.append(obj("Fortifications", children=level_props))
    if snow_caps:
        kids.append(obj("SnowCaps", active=False, children=caps))
    kids.append(save_zone(path + "/SaveZone", zx, g.at(zx, zz), zz, None))
    clear.problems += own.problems
    return obj("Level%d" % (index + 1), active=False, children=kids)


def reinforcement_template(index):
    """The spawners' enemy tank of level `index`: "Tank001" (its copies draw their own fire
    delays) with the level's health."""
    return "enemies/reinforcements/Level%d.json" % (index + 1)
