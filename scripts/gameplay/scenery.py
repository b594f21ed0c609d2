"""Scenery templates: buildings and props of the desert, the industrial zone and the snow."""

import math

from common import box_collider, comp, grey, obj, part, segment, shade, write
from models import spinner

SAND = [0.8, 0.63, 0.43]
ADOBE = [0.78, 0.6, 0.42]
ADOBE_DARK = [0.62, 0.46, 0.3]
WOOD = [0.42, 0.28, 0.16]
LOG = [0.47, 0.32, 0.2]
SNOW = [0.94, 0.96, 0.99]
CONCRETE = [0.6, 0.6, 0.58]
RUST = [0.55, 0.3, 0.18]
WINDOW = [0.12, 0.13, 0.16]


def windows(w, d, y, count, size=(1.2, 1.2)):
    """Dark window panes on the four walls of a w x d building."""
    out = []
    for i in range(count):
        t = (i + 0.5) / count - 0.5
        out.append(part("WinF%d" % i, "Box", (size[0], size[1], 0.08), WINDOW, (t * w * 0.8, y, d / 2 + 0.02)))
        out.append(part("WinB%d" % i, "Box", (size[0], size[1], 0.08), WINDOW, (t * w * 0.8, y, -d / 2 - 0.02)))
        out.append(part("WinL%d" % i, "Box", (0.08, size[1], size[0]), WINDOW, (-w / 2 - 0.02, y, t * d * 0.8)))
        out.append(part("WinR%d" % i, "Box", (0.08, size[1], size[0]), WINDOW, (w / 2 + 0.02, y, t * d * 0.8)))
    return out


def snow_cap(name, size, y):
    return part(name, "Box", (size[0] + 0.3, 0.35, size[1] + 0.3), SNOW, (0, y, 0))


# ---- desert and snow: the same footprints, different houses

def house(theme):
    """10 x 10 m, 6 m high (instances are scaled)."""
    if theme == "desert":
        kids = [
            part("Walls", "Box", (10, 6, 10), ADOBE, (0, 3, 0)),
            part("Parapet", "Box", (10.4, 0.6, 10.4), ADOBE_DARK, (0, 6.2, 0)),
            part("Door", "Box", (1.8, 3, 0.1), WOOD, (0, 1.5, 5.03)),
            part("Awning", "Box", (4.2, 0.12, 1.8), [0.7, 0.2, 0.15], (0, 3.5, 5.8), (-12, 0, 0)),
            part("RoofTank", "Cylinder", (1.4, 1.2, 1.4), grey(0.7), (2.8, 7.0, -2.5)),
            part("Beam1", "Cylinder", (0.25, 1.2, 0.25), WOOD, (-3.8, 5.0, 5.2), (90, 0, 0)),
            part("Beam2", "Cylinder", (0.25, 1.2, 0.25), WOOD, (3.8, 5.0, 5.2), (90, 0, 0)),
        ] + windows(10, 10, 3.8, 2)
    else:
        kids = [
            part("Walls", "Box", (10, 5, 10), LOG, (0, 2.5, 0)),
            part("Base", "Box", (10.3, 0.8, 10.3), grey(0.45), (0, 0.4, 0)),
            part("RoofL", "Box", (6.6, 0.4, 11), shade(WOOD, 0.8), (-2.7, 6.3, 0), (0, 0, 28)),
            part("RoofR", "Box", (6.6, 0.4, 11), shade(WOOD, 0.8), (2.7, 6.3, 0), (0, 0, -28)),
            part("SnowL", "Box", (6.6, 0.3, 11.2), SNOW, (-2.6, 6.6, 0), (0, 0, 28)),
            part("SnowR", "Box", (6.6, 0.3, 11.2), SNOW, (2.6, 6.6, 0), (0, 0, -28)),
            part("Gable", "Box", (7.5, 2.2, 9.9), LOG, (0, 5.9, 0)),
            part("Chimney", "Box", (1.0, 2.5, 1.0), grey(0.4), (2.5, 7.5, -2.5)),
            part("Door", "Box", (1.8, 2.8, 0.1), shade(WOOD, 0.7), (0, 1.4, 5.03)),
        ] + windows(10, 10, 3.0, 2)
    return obj("House", comps=[box_collider((10, 6, 10), (0, 3, 0))], children=kids)


def tower(theme):
    """6 x 6 m, 12 m high: an adobe tower with a dome, or a chapel with a steeple."""
    if theme == "desert":
        kids = [
            part("Shaft", "Box", (6, 12, 6), ADOBE, (0, 6, 0)),
            part("Balcony", "Box", (7, 0.5, 7), ADOBE_DARK, (0, 10, 0)),
            part("Dome", "Sphere", (5.2, 5.2, 5.2), [0.2, 0.55, 0.6], (0, 12.4, 0)),
            part("Spire", "Cone", (0.4, 2, 0.4), [0.85, 0.7, 0.2], (0, 15.6, 0)),
            part("Arch", "Box", (1.6, 2.6, 0.1), WINDOW, (0, 1.3, 3.03)),
        ] + windows(6, 6, 8.0, 1, (1.0, 1.8))
    else:
        kids = [
            part("Shaft", "Box", (6, 12, 6), [0.85, 0.84, 0.8], (0, 6, 0)),
            part("Belfry", "Box", (6.4, 0.6, 6.4), shade(WOOD, 0.8), (0, 12.2, 0)),
            part("Steeple", "Cone", (5.5, 7, 5.5), [0.3, 0.36, 0.42], (0, 16, 0)),
            part("SteepleSnow", "Cone", (3.0, 3.2, 3.0), SNOW, (0, 18.2, 0)),
            part("Door", "Box", (1.6, 2.8, 0.1), shade(WOOD, 0.7), (0, 1.4, 3.03)),
        ] + windows(6, 6, 8.0, 1, (1.0, 1.8))
    return obj("Tower", comps=[box_collider((6, 12, 6), (0, 6, 0))], children=kids)


def hall(theme):
    """16 x 12 m: a domed hall in the desert, a long lodge in the snow."""
    if theme == "desert":
        kids = [
            part("Walls", "Box", (16, 7, 12), [0.86, 0.76, 0.58], (0, 3.5, 0)),
            part("Dome", "Sphere", (9, 6, 9), [0.92, 0.88, 0.8], (0, 7, 0)),
            part("Band", "Box", (16.2, 0.5, 12.2), [0.25, 0.45, 0.55], (0, 6.3, 0)),
            part("Gate", "Box", (3, 4, 0.1), WOOD, (0, 2, 6.03)),
        ] + windows(16, 12, 4.2, 3, (1.2, 1.8))
    else:
        kids = [
            part("Walls", "Box", (16, 6, 12), LOG, (0, 3, 0)),
            part("RoofL", "Box", (9.5, 0.4, 17), shade(WOOD, 0.8), (-3.9, 7.6, 0), (0, 0, 32)),
            part("RoofR", "Box", (9.5, 0.4, 17), shade(WOOD, 0.8), (3.9, 7.6, 0), (0, 0, -32)),
            part("SnowL", "Box", (9.5, 0.3, 17.2), SNOW, (-3.8, 7.9, 0), (0, 0, 32)),
            part("SnowR", "Box", (9.5, 0.3, 17.2), SNOW, (3.8, 7.9, 0), (0, 0, -32)),
            part("Gable", "Box", (12, 3, 11.9), LOG, (0, 7, 0)),
            part("Gate", "Box", (3, 3.5, 0.1), shade(WOOD, 0.7), (0, 1.75, 6.03)),
        ] + windows(16, 12, 3.4, 3)
    return obj("Hall", comps=[box_collider((16, 7, 12), (0, 3.5, 0))], children=kids)


def water_tower(theme):
    legs = []
    for i, (x, z) in enumerate([(-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8)]):
        legs.append(segment("Leg%d" % i, (x, 0, z), (x * 0.7, 8, z * 0.7), 0.35, grey(0.3), "Cylinder"))
    kids = legs + [
        part("Tank", "Cylinder", (5, 4, 5), [0.55, 0.6, 0.62] if theme == "desert" else [0.5, 0.32, 0.25], (0, 10, 0)),
        part("Roof", "Cone", (5.4, 1.8, 5.4), grey(0.4) if theme == "desert" else SNOW, (0, 12.9, 0)),
        part("Ladder", "Box", (0.6, 8, 0.1), grey(0.25), (0, 4, 1.6), (8, 0, 0)),
    ]
    col = comp("MeshCollider", boxCenters=[[-1.5, 4, -1.5], [1.5, 4, -1.5], [-1.5, 4, 1.5], [1.5, 4, 1.5],
                                           [0, 10, 0]],
               boxSizes=[[0.6, 8, 0.6]] * 4 + [[5, 4, 5]])
    return obj("WaterTower", comps=[col], children=kids)


def windmill(theme):
    """A farm windmill: its rotor turns in the wind."""
    rotor_kids = []
    for i in range(6):
        rotor_kids.append(obj("Arm%d" % i, None, (0, 0, i * 60), children=[
            part("Blade", "Box", (0.55, 3.0, 0.06), grey(0.85) if theme == "desert" else [0.8, 0.22, 0.16],
                 (0, 1.7, 0))]))
    rotor_kids.append(part("Hub", "Cylinder", (0.6, 0.4, 0.6), grey(0.3), None, (90, 0, 0)))
    kids = [
        segment("LegA", (-1.5, 0, -1.5), (-0.2, 11, -0.2), 0.2, grey(0.3), "Cylinder"),
        segment("LegB", (1.5, 0, -1.5), (0.2, 11, -0.2), 0.2, grey(0.3), "Cylinder"),
        segment("LegC", (-1.5, 0, 1.5), (-0.2, 11, 0.2), 0.2, grey(0.3), "Cylinder"),
        segment("LegD", (1.5, 0, 1.5), (0.2, 11, 0.2), 0.2, grey(0.3), "Cylinder"),
        part("Platform", "Box", (1.2, 0.3, 1.2), grey(0.35), (0, 11, 0)),
        part("Tail", "Box", (0.08, 1.2, 2.6), grey(0.6), (0, 11.6, -1.6)),
        obj("Rotor", (0, 11.6, 0.8), comps=[comp("HeliFanRotation", Speed=90, HeliAxisToRotate="Z")],
            children=rotor_kids),
    ]
    return obj("Windmill", comps=[box_collider((3, 11, 3), (0, 5.5, 0))], children=kids)


def palm():
    fronds = []
    for i in range(7):
        fronds.append(obj("Frond%d" % i, (0.7, 7.2, 0.2), (0, i * 360 / 7, 0), children=[
            part("Leaf", "Box", (0.9, 0.1, 3.6), [0.22, 0.5, 0.18], (0, -0.5, 1.6), (18, 0, 0))]))
    kids = [
        segment("Trunk1", (0, 0, 0), (0.3, 3.6, 0.1), 0.55, [0.5, 0.38, 0.24], "Cylinder"),
        segment("Trunk2", (0.3, 3.6, 0.1), (0.7, 7.2, 0.2), 0.45, [0.55, 0.42, 0.27], "Cylinder"),
        part("Nuts", "Sphere", (0.8, 0.6, 0.8), [0.4, 0.3, 0.12], (0.7, 6.9, 0.2)),
    ] + fronds
    # Trees, posts and lamps by the streets have no collider: a tank rolls past them.
    return obj("Palm", children=kids)


def pine():
    green = [0.14, 0.3, 0.2]
    kids = [part("Trunk", "Cylinder", (0.5, 2.4, 0.5), [0.35, 0.24, 0.15], (0, 1.2, 0))]
    for i, (y, w, h) in enumerate([(2.2, 5.0, 3.4), (4.2, 3.9, 3.0), (6.0, 2.8, 2.6), (7.6, 1.6, 2.0)]):
        kids.append(part("Tier%d" % i, "Cone", (w, h, w), shade(green, 1 + 0.05 * i), (0, y + h / 2, 0)))
        kids.append(part("Snow%d" % i, "Cone", (w * 0.55, h * 0.45, w * 0.55), SNOW, (0, y + h * 0.78, 0)))
    return obj("Pine", children=kids)


def rock(theme):
    c = {"desert": [0.62, 0.45, 0.32], "snow": [0.55, 0.57, 0.6], "industrial": [0.45, 0.44, 0.42]}[theme]
    kids = [
        part("A", "Sphere", (4.5, 3.2, 4.0), c, (0, 1.2, 0)),
        part("B", "Sphere", (3.0, 2.4, 2.8), shade(c, 0.9), (1.8, 0.9, 1.0)),
        part("C", "Sphere", (2.6, 1.8, 2.4), shade(c, 1.1), (-1.6, 0.7, -0.8)),
    ]
    if theme == "snow":
        kids.append(part("Cap", "Sphere", (3.6, 1.2, 3.2), SNOW, (0, 2.6, 0)))
    return obj("Rock", comps=[box_collider((5.5, 2.8, 4.6), (0.2, 1.4, 0.1))], children=kids)


def mesa():
    """Far-off table mountains on the horizon (no collider: they stand beyond the walls)."""
    c = [0.7, 0.42, 0.28]
    return obj("Mesa", children=[
        part("Body", "Cylinder", (60, 26, 50), c, (0, 13, 0)),
        part("Top", "Cylinder", (46, 8, 38), shade(c, 1.1), (0, 29, 0)),
        part("Band", "Cylinder", (61, 3, 51), shade(c, 0.8), (0, 9, 0)),
    ])


def mountain(theme):
    c = [0.5, 0.52, 0.56] if theme == "snow" else [0.42, 0.4, 0.38]
    kids = [part("Peak", "Cone", (90, 55, 80), c, (0, 27.5, 0)),
            part("Shoulder", "Cone", (60, 32, 70), shade(c, 0.9), (30, 16, 10))]
    if theme == "snow":
        kids.append(part("Cap", "Cone", (34, 21, 30), SNOW, (0, 45, 0)))
    return obj("Mountain", children=kids)


def crate():
    return obj("Crate", comps=[box_collider((1.6, 1.6, 1.6), (0, 0.8, 0))], children=[
        part("Box", "Box", (1.6, 1.6, 1.6), [0.55, 0.4, 0.22], (0, 0.8, 0)),
        part("BandA", "Box", (1.64, 0.2, 1.64), [0.35, 0.25, 0.12], (0, 0.4, 0)),
        part("BandB", "Box", (1.64, 0.2, 1.64), [0.35, 0.25, 0.12], (0, 1.2, 0)),
    ])


def barrel():
    return obj("Barrel", comps=[box_collider((1.0, 1.4, 1.0), (0, 0.7, 0))], children=[
        part("Drum", "Cylinder", (1.0, 1.4, 1.0), [0.2, 0.35, 0.55], (0, 0.7, 0)),
        part("RimA", "Cylinder", (1.04, 0.1, 1.04), grey(0.2), (0, 0.35, 0)),
        part("RimB", "Cylinder", (1.04, 0.1, 1.04), grey(0.2), (0, 1.05, 0)),
    ])


def sandbags():
    """A curved sandbag wall, 6 m long."""
    kids = []
    for row in range(2):
        for i in range(6):
            kids.append(part("Bag%d_%d" % (row, i), "Capsule", (0.6, 1.1, 0.6), [0.66, 0.58, 0.42],
                             (-2.5 + i + row * 0.5, 0.3 + row * 0.5, 0.08 * (i - 2.5) ** 2), (0, 0, 90)))
    return obj("Sandbags", comps=[box_collider((6.2, 1.1, 1.2), (0, 0.55, 0.4))], children=kids)


def barrier():
    """A concrete road barrier, 4 m long."""
    return obj("Barrier", comps=[box_collider((4, 1.1, 0.8), (0, 0.55, 0))], children=[
        part("Foot", "Box", (4, 0.4, 0.8), CONCRETE, (0, 0.2, 0)),
        part("Wall", "Box", (4, 0.8, 0.35), CONCRETE, (0, 0.75, 0)),
        part("Stripe", "Box", (4.02, 0.15, 0.37), [0.9, 0.7, 0.1], (0, 0.95, 0)),
    ])


def tank_trap():
    """Three crossed steel beams."""
    c = grey(0.3)
    return obj("TankTrap", comps=[box_collider((2, 1.6, 2), (0, 0.8, 0))], children=[
        part("BeamA", "Box", (0.25, 2.4, 0.25), c, (0, 0.8, 0), (45, 0, 0)),
        part("BeamB", "Box", (0.25, 2.4, 0.25), c, (0, 0.8, 0), (0, 0, 45)),
        part("BeamC", "Box", (0.25, 2.4, 0.25), c, (0, 0.8, 0), (45, 90, 0)),
    ])


def bunker_wall():
    """A bunker's horseshoe of concrete blocks (the turret sits inside)."""
    kids = []
    for i in range(7):
        a = -100 + i * 33
        x, z = 4.2 * math.sin(math.radians(a)), -4.2 * math.cos(math.radians(a))
        kids.append(part("Block%d" % i, "Box", (2.6, 1.4, 0.9), shade(CONCRETE, 0.95 + 0.02 * (i % 3)),
                         (x, 0.7, z), (0, -a, 0)))
    return obj("BunkerWall", comps=[comp("MeshCollider", boxCenters=[[0, 0.7, -4.2], [-3.9, 0.7, -1.5],
                                                                     [3.9, 0.7, -1.5]],
                                         boxSizes=[[5, 1.4, 0.9], [0.9, 1.4, 4], [0.9, 1.4, 4]])],
               children=kids)


def hanging_sign(theme):
    """A sign that swings on its post."""
    board = [0.55, 0.2, 0.12] if theme != "industrial" else [0.9, 0.7, 0.1]
    return obj("Sign", children=[
        part("Post", "Cylinder", (0.25, 4, 0.25), WOOD if theme != "industrial" else grey(0.3), (0, 2, 0)),
        part("Arm", "Box", (1.8, 0.15, 0.15), WOOD if theme != "industrial" else grey(0.3), (0.8, 3.9, 0)),
        obj("Board", (1.2, 3.8, 0), comps=[comp("ShakeCamera")], children=[
            part("Plank", "Box", (1.4, 0.9, 0.08), board, (0, -0.55, 0)),
            part("Chain", "Box", (0.04, 0.3, 0.04), grey(0.2), (0, -0.05, 0))]),
    ])


def snowman():
    return obj("Snowman", comps=[box_collider((1.6, 2.6, 1.6), (0, 1.3, 0))], children=[
        part("Base", "Sphere", (1.6, 1.5, 1.6), SNOW, (0, 0.7, 0)),
        part("Middle", "Sphere", (1.15, 1.1, 1.15), SNOW, (0, 1.75, 0)),
        part("Head", "Sphere", (0.8, 0.8, 0.8), SNOW, (0, 2.5, 0)),
        part("Nose", "Cone", (0.15, 0.45, 0.15), [1, 0.5, 0.1], (0, 2.5, 0.55), (90, 0, 0)),
        part("Hat", "Cylinder", (0.55, 0.5, 0.55), grey(0.1), (0, 3.0, 0)),
    ])


# ---- industrial

def factory_hall():
    """24 x 16 m, 10 m high, with a saw-tooth roof and a loading door."""
    wall = [0.55, 0.56, 0.6]
    kids = [
        part("Walls", "Box", (24, 10, 16), wall, (0, 5, 0)),
        part("Plinth", "Box", (24.3, 1.2, 16.3), grey(0.35), (0, 0.6, 0)),
        part("Door", "Box", (6, 6, 0.1), [0.75, 0.55, 0.15], (-4, 3, 8.03)),
        part("DoorStripe", "Box", (6, 0.4, 0.12), grey(0.1), (-4, 6.2, 8.03)),
        part("Sign", "Box", (7, 1.4, 0.1), [0.15, 0.3, 0.55], (5, 8, 8.03)),
    ]
    for i in range(4):
        kids.append(part("Tooth%d" % i, "Box", (6.2, 0.3, 16.2), [0.4, 0.42, 0.45], (-9 + i * 6, 11.1, 0),
                         (0, 0, 25)))
        kids.append(part("Glass%d" % i, "Box", (0.2, 2.6, 16), [0.35, 0.5, 0.6], (-6.3 + i * 6, 11.2, 0)))
    kids += windows(24, 16, 5.5, 4, (2.2, 1.4))
    return obj("FactoryHall", comps=[box_collider((24, 10, 16), (0, 5, 0))], children=kids)


def storage_tank():
    kids = [
        part("Tank", "Cylinder", (9, 10, 9), [0.82, 0.82, 0.78], (0, 5, 0)),
        part("Cap", "Sphere", (9, 2.5, 9), [0.75, 0.75, 0.72], (0, 10, 0)),
        part("BandA", "Cylinder", (9.1, 0.4, 9.1), [0.85, 0.3, 0.15], (0, 3, 0)),
        part("BandB", "Cylinder", (9.1, 0.4, 9.1), [0.85, 0.3, 0.15], (0, 7, 0)),
        part("Ladder", "Box", (0.7, 10, 0.1), grey(0.25), (0, 5, 4.55)),
    ]
    return obj("StorageTank", comps=[box_collider((8.6, 10, 8.6), (0, 5, 0))], children=kids)


def container_stack(colors):
    """Shipping containers, 12 x 2.6 x 2.5 m each, stacked."""
    kids = []
    for i, (x, y, z, c) in enumerate(colors):
        kids.append(part("Box%d" % i, "Box", (12, 2.6, 2.5), c, (x, 1.3 + y * 2.6, z)))
        kids.append(part("Ribs%d" % i, "Box", (11.6, 2.2, 2.54), shade(c, 0.85), (x, 1.3 + y * 2.6, z)))
    return kids


def containers():
    stack = container_stack([
        (0, 0, -2.6, [0.7, 0.2, 0.15]), (0, 0, 0, [0.15, 0.35, 0.6]), (0, 0, 2.6, [0.2, 0.5, 0.3]),
        (0, 1, -1.3, [0.85, 0.6, 0.15]), (0, 1, 1.3, [0.6, 0.6, 0.62]),
    ])
    return obj("Containers", comps=[box_collider((12, 5.2, 7.7), (0, 2.6, 0))], children=stack)


def chimney():
    brick = [0.55, 0.28, 0.2]
    return obj("Chimney", comps=[box_collider((4.5, 32, 4.5), (0, 16, 0))], children=[
        part("Stack", "Cylinder", (4.2, 32, 4.2), brick, (0, 16, 0)),
        part("Base", "Box", (6, 4, 6), grey(0.4), (0, 2, 0)),
        part("RingA", "Cylinder", (4.4, 0.8, 4.4), [0.9, 0.9, 0.9], (0, 26, 0)),
        part("RingB", "Cylinder", (4.4, 0.8, 4.4), [0.85, 0.2, 0.15], (0, 29, 0)),
        obj("Smoke", (0, 33, 0), comps=[comp("ParticleRenderer", effect="Smoke", looping=True, maxParticleSize=6,
                                              emissionRate=8, particleLifetime=5, color=[0.5, 0.5, 0.52, 0.7])]),
    ])


def warehouse():
    return obj("Warehouse", comps=[box_collider((20, 8, 12), (0, 4, 0))], children=[
        part("Walls", "Box", (20, 8, 12), [0.62, 0.5, 0.38], (0, 4, 0)),
        part("Roof", "Cylinder", (12.2, 20.2, 6), [0.45, 0.46, 0.48], (0, 8, 0), (0, 0, 90)),
        part("DoorA", "Box", (4, 5, 0.1), grey(0.3), (-5, 2.5, 6.03)),
        part("DoorB", "Box", (4, 5, 0.1), grey(0.3), (5, 2.5, 6.03)),
    ])


def crane():
    """A gantry crane over a yard; its trolley runs along the beam."""
    steel = [0.95, 0.65, 0.1]
    kids = [
        part("LegA", "Box", (0.9, 14, 0.9), steel, (-9, 7, -3)),
        part("LegB", "Box", (0.9, 14, 0.9), steel, (-9, 7, 3)),
        part("LegC", "Box", (0.9, 14, 0.9), steel, (9, 7, -3)),
        part("LegD", "Box", (0.9, 14, 0.9), steel, (9, 7, 3)),
        part("BeamA", "Box", (20, 1.2, 1.0), steel, (0, 14, -3)),
        part("BeamB", "Box", (20, 1.2, 1.0), steel, (0, 14, 3)),
        obj("TrolleyStart", (-7, 13.2, 0)),
        obj("TrolleyEnd", (7, 13.2, 0)),
        obj("Trolley", (-7, 13.2, 0), children=[
            part("Cab", "Box", (2.5, 1.6, 6.5), grey(0.3), (0, 0, 0)),
            part("Cable", "Cylinder", (0.1, 6, 0.1), grey(0.1), (0, -3.8, 0)),
            obj("Hook", (0, -6.8, 0), comps=[comp("ShakeCamera")], children=[
                part("Block", "Box", (0.8, 0.8, 0.8), [0.8, 0.2, 0.1])])]),
    ]
    return obj("Crane", comps=[
        comp("MeshCollider", boxCenters=[[-9, 7, -3], [-9, 7, 3], [9, 7, -3], [9, 7, 3]],
             boxSizes=[[0.9, 14, 0.9]] * 4),
        comp("LerpTesting", MoveObj="/Crane/Trolley", StartPos="/Crane/TrolleyStart", EndPos="/Crane/TrolleyEnd"),
    ], children=kids)


def helipad():
    """A pad with a parked helicopter, its rotors turning."""
    body = [0.28, 0.34, 0.26]
    rotor = obj("Rotor", (0, 3.1, 0), comps=[comp("HeliFanRotation", Speed=720, HeliAxisToRotate="Y")], children=[
        part("BladeA", "Box", (11, 0.08, 0.4), grey(0.15)),
        part("BladeB", "Box", (0.4, 0.08, 11), grey(0.15)),
    ])
    tail_rotor = spinner("TailRotor", "X", 1200, (0.45, 2.3, -6.6),
                         [part("Blade", "Box", (0.08, 2.2, 0.3), grey(0.15))])
    return obj("Helipad", comps=[box_collider((4, 3, 9), (0, 1.5, -1.5))], children=[
        part("Pad", "Cylinder", (14, 0.2, 14), grey(0.32), (0, 0.1, 0)),
        part("H1", "Box", (0.8, 0.05, 5), [0.95, 0.95, 0.95], (-1.5, 0.22, 0)),
        part("H2", "Box", (0.8, 0.05, 5), [0.95, 0.95, 0.95], (1.5, 0.22, 0)),
        part("H3", "Box", (3, 0.05, 0.8), [0.95, 0.95, 0.95], (0, 0.22, 0)),
        part("Cabin", "Capsule", (2.6, 5.5, 2.6), body, (0, 1.9, 0.3), (90, 0, 0)),
        part("Canopy", "Sphere", (2.2, 1.6, 2.0), [0.3, 0.45, 0.55], (0, 2.2, 2.4)),
        part("Tail", "Box", (0.5, 0.6, 5), body, (0, 2.3, -4.2)),
        part("Fin", "Box", (0.12, 1.6, 1.0), body, (0, 2.9, -6.5)),
        part("SkidL", "Box", (0.15, 0.15, 4.5), grey(0.2), (-1.2, 0.35, 0.3)),
        part("SkidR", "Box", (0.15, 0.15, 4.5), grey(0.2), (1.2, 0.35, 0.3)),
        part("Mast", "Cylinder", (0.3, 0.8, 0.3), grey(0.2), (0, 2.8, 0)),
        rotor, tail_rotor,
    ])


def pipe_rack():
    """Pipes on stands, 24 m long, high enough to drive under."""
    kids = []
    for i, x in enumerate([-10, 0, 10]):
        kids.append(part("StandL%d" % i, "Box", (0.5, 6, 0.5), grey(0.35), (x, 3, -1.5)))
        kids.append(part("StandR%d" % i, "Box", (0.5, 6, 0.5), grey(0.35), (x, 3, 1.5)))
        kids.append(part("Cross%d" % i, "Box", (0.5, 0.5, 3.6), grey(0.35), (x, 6, 0)))
    for j, (z, c) in enumerate([(-1, [0.7, 0.25, 0.15]), (0, [0.8, 0.8, 0.8]), (1, [0.2, 0.45, 0.6])]):
        kids.append(part("Pipe%d" % j, "Cylinder", (0.7, 24, 0.7), c, (0, 6.6, z), (0, 0, 90)))
    centers = [[x, 3, s] for x in (-10, 0, 10) for s in (-1.5, 1.5)]
    return obj("PipeRack", comps=[comp("MeshCollider", boxCenters=centers, boxSizes=[[0.5, 6, 0.5]] * 6)],
               children=kids)


def office():
    return obj("Office", comps=[box_collider((12, 14, 10), (0, 7, 0))], children=[
        part("Block", "Box", (12, 14, 10), [0.7, 0.68, 0.62], (0, 7, 0)),
        part("Roof", "Box", (12.4, 0.6, 10.4), grey(0.35), (0, 14.3, 0)),
        part("Vent", "Cylinder", (2.5, 1.2, 2.5), grey(0.5), (3, 15.2, 2)),
        obj("Fan", (3, 15.9, 2), comps=[comp("HeliFanRotation", Speed=360, HeliAxisToRotate="Y")], children=[
            part("BladeA", "Box", (2.2, 0.06, 0.3), grey(0.2)), part("BladeB", "Box", (0.3, 0.06, 2.2), grey(0.2))]),
    ] + windows(12, 10, 4, 3, (2, 1.4)) + windows(12, 10, 8, 3, (2, 1.4)) + windows(12, 10, 12, 3, (2, 1.4)))


def floodlight():
    """A lamp mast (industrial) whose lamp head pans."""
    return obj("Floodlight", children=[
        part("Mast", "Cylinder", (0.4, 12, 0.4), grey(0.3), (0, 6, 0)),
        obj("Head", (0, 12, 0), comps=[comp("HeliFanRotation", Speed=30, HeliAxisToRotate="Y")], children=[
            part("Lamp", "Box", (1.6, 0.8, 0.6), grey(0.2), (0, 0, 0.4)),
            part("Lens", "Box", (1.4, 0.6, 0.05), [1, 0.95, 0.75], (0, 0, 0.72))]),
    ])


TEMPLATES = {
    "desert": {"house": house("desert"), "tower": tower("desert"), "hall": hall("desert"),
               "watertower": water_tower("desert"), "windmill": windmill("desert"), "rock": rock("desert"),
               "sign": hanging_sign("desert")},
    "snow": {"house": house("snow"), "tower": tower("snow"), "hall": hall("snow"),
             "watertower": water_tower("snow"), "windmill": windmill("snow"), "rock": rock("snow"),
             "sign": hanging_sign("snow")},
}


def path_of(theme, kind):
    folder = {"desert": "desert", "snow": "snow", "industrial": "industrial", "props": "props"}[theme]
    return "scenery/%s/%s.json" % (folder, kind)


def write_templates():
    for theme, kinds in TEMPLATES.items():
        for kind, tree in kinds.items():
            write("templates/" + path_of(theme, kind), tree)
    write("templates/scenery/desert/palm.json", palm())
    write("templates/scenery/desert/mesa.json", mesa())
    write("templates/scenery/snow/pine.json", pine())
    write("templates/scenery/snow/snowman.json", snowman())
    write("templates/scenery/snow/mountain.json", mountain("snow"))
    for name, tree in [("factoryhall", factory_hall()), ("storagetank", storage_tank()),
                       ("containers", containers()), ("chimney", chimney()), ("warehouse", warehouse()),
                       ("crane", crane()), ("helipad", helipad()), ("piperack", pipe_rack()),
                       ("office", office()), ("floodlight", floodlight()), ("rock", rock("industrial")),
                       ("sign", hanging_sign("industrial")), ("mountain", mountain("industrial"))]:
        write("templates/scenery/industrial/%s.json" % name, tree)
    for name, tree in [("crate", crate()), ("barrel", barrel()), ("sandbags", sandbags()),
                       ("barrier", barrier()), ("tanktrap", tank_trap()), ("bunkerwall", bunker_wall())]:
        write("templates/scenery/props/%s.json" % name, tree)
