"""The models, built from primitives: the player's tanks and robots, enemy tanks, turrets, mechs.

Every model's origin sits on the ground at its centre, +Z ahead. Models carry no physics or
behaviour: the templates and the scene put those around them.
"""

from common import comp, grey, limb, mesh, obj, part, segment, shade, vec
from vehicles import VEHICLES

TRACK = grey(0.13)
WHEEL = grey(0.22)
STEEL = grey(0.35)
DARK = grey(0.08)


ENEMY_BODY = [0.46, 0.16, 0.12]
ENEMY_ACCENT = [0.3, 0.1, 0.08]


def wheels(side_x, y, zs, diameter, color=WHEEL):
    out = []
    for i, z in enumerate(zs):
        out.append(part("Wheel%d" % (i + 1), "Cylinder", (diameter, 0.32, diameter), color,
                        (side_x, y, z), (0, 0, 90)))
    return out


def track_pod(name, x, length, height, width, wheel_zs, wheel_d):
    """One track run: the belt, its road wheels and a mudguard."""
    side = 1 if x > 0 else -1
    kids = [part("Belt", "Box", (width, height, length), TRACK, (0, height / 2, 0))]
    kids += wheels(side * (width / 2 + 0.05), height * 0.45, wheel_zs, wheel_d)
    kids.append(part("Sprocket", "Cylinder", (wheel_d * 0.8, 0.3, wheel_d * 0.8), STEEL,
                     (side * (width / 2 + 0.06), height * 0.6, length / 2 - 0.3), (0, 0, 90)))
    return obj(name, (x, 0, 0), children=kids)



def spinner(name, axis, speed, pos, children, wrap=None):
    """A part turned by HeliFanRotation. The X axis spins in a frame turned a quarter round."""
    fan = obj(name, None, None, None, [comp("HeliFanRotation", Speed=speed, HeliAxisToRotate=axis)], children)
    if axis == "X":
        # HeliFanRotation's X rotation carries a quarter yaw: undo it so the part spins about
        # its parent's X.
        return obj(name + "Axle", pos, (0, -90, 0), children=[fan])
    fan["position"] = vec(pos)
    return fan




# ---- the player's tanks


def _guns(veh, y, z0):
    """The gun tubes along the turret's +Z, side by side, with their muzzle brakes."""
    count, length, calibre = veh.guns
    spread = 0.34 if count > 1 else 0
    kids = []
    for i in range(count):
        x = (i - (count - 1) / 2) * spread * (2 if count == 2 else 1.2)
        tag = "" if count == 1 else "LRC"[i] if count == 2 else "LCR"[i]
        kids.append(part("Gun" + tag, "Cylinder", (calibre, length, calibre), STEEL, (x, y, z0 + length / 2),
                         (90, 0, 0)))
        kids.append(part("Brake" + tag, "Box", (calibre * 1.6, calibre * 1.35, 0.5), DARK,
                         (x, y, z0 + length - 0.1)))
    return kids, z0 + length + 0.3


def _turret(veh):
    shape, w, h, l, _z = veh.turret
    b, a, t = veh.body, veh.accent, veh.trim
    kids = []
    if shape == "round":
        kids.append(part("Shell", "Cylinder", (w, h, l), shade(b, 1.05), (0, h / 2, 0)))
        kids.append(part("Roof", "Cylinder", (w * 0.8, 0.1, l * 0.8), a, (0, h + 0.05, 0)))
    elif shape == "dome":
        kids.append(part("Shell", "Sphere", (w, h * 1.6, l), shade(b, 1.05), (0, h * 0.35, 0)))
        kids.append(part("Ring", "Cylinder", (w * 1.05, 0.18, l * 1.05), a, (0, 0.09, 0)))
    elif shape == "wedge":
        kids.append(part("Shell", "Box", (w, h, l), shade(b, 1.05), (0, h / 2, 0)))
        kids.append(part("Slope", "Box", (w * 0.96, h * 0.8, 1.0), shade(b, 1.15), (0, h * 0.45, l / 2 + 0.25),
                         (-35, 0, 0)))
    else:
        kids.append(part("Shell", "Box", (w, h, l), shade(b, 1.05), (0, h / 2, 0)))
        kids.append(part("Bustle", "Box", (w * 0.8, h * 0.7, 0.8), a, (0, h * 0.5, -l / 2 - 0.3)))
    gun_y = h * 0.55
    kids.append(part("Mantlet", "Box", (min(1.3, w * 0.6), h * 0.8, 0.5), a, (0, gun_y, l / 2 + 0.05)))
    kids.append(part("Cupola", "Cylinder", (0.7, 0.35, 0.7), a, (w * 0.26, h + 0.15, -l * 0.15)))
    kids.append(part("Hatch", "Cylinder", (0.56, 0.08, 0.56), DARK, (w * 0.26, h + 0.36, -l * 0.15)))
    kids.append(part("Badge", "Box", (0.5, 0.5, 0.04), t, (-w / 2 - 0.02, h * 0.5, 0.1), (0, 90, 0)))
    if "antenna" in veh.extras:
        kids.append(part("Antenna", "Cylinder", (0.05, 2.2, 0.05), DARK, (-w * 0.38, h + 1.1, -l * 0.4)))
    if "radar" in veh.extras:
        kids.append(spinner("Radar", "Y", 90, (-w * 0.3, h + 0.25, -l * 0.3), [
            part("Mast", "Cylinder", (0.1, 0.5, 0.1), DARK, (0, 0.2, 0)),
            part("Dish", "Box", (1.0, 0.45, 0.08), t, (0, 0.5, 0.1), (-15, 0, 0))]))
    if "pods" in veh.extras:
        for side, x in (("L", -w / 2 - 0.35), ("R", w / 2 + 0.35)):
            kids.append(part("Pod" + side, "Box", (0.55, 0.6, 1.5), a, (x, h * 0.6, 0.1)))
            for k in range(3):
                kids.append(part("Rocket%s%d" % (side, k), "Cylinder", (0.14, 0.1, 0.14), t,
                                 (x + (k - 1) * 0.15, h * 0.6, 0.88), (90, 0, 0)))
    guns, muzzle_z = _guns(veh, gun_y, l / 2)
    kids += guns
    # Shells leave the muzzle along the turret's +Z.
    kids.append(obj("Muzzle", (0, gun_y, muzzle_z)))
    return kids


def tank_model(v):
    """Each vehicle its own tank: hull, tracks, turret shape, guns and fittings from the table."""
    veh = VEHICLES[v]
    hw, hh, hl = veh.hull
    tw, th, wheels_n, _gap = veh.tracks
    tx = veh.track_x
    step = (hl - 0.6) / max(1, wheels_n - 1)
    zs = [-(hl - 0.6) / 2 + i * step for i in range(wheels_n)]
    wheel_d = min(0.85, th * 0.8)
    top = 0.8 + hh
    kids = [
        track_pod("TrackL", -tx, hl + 0.5, th, tw, zs, wheel_d),
        track_pod("TrackR", tx, hl + 0.5, th, tw, zs, wheel_d),
        part("Hull", "Box", (hw, hh, hl), veh.body, (0, 0.8 + hh / 2, 0)),
        part("Glacis", "Box", (hw - 0.1, hh * 0.7, 1.3), shade(veh.body, 1.1), (0, 0.8 + hh * 0.35, hl / 2 + 0.3),
             (-28, 0, 0)),
        part("Deck", "Box", (hw - 0.6, 0.25, 1.6), veh.accent, (0, top + 0.1, -hl / 2 + 1.0)),
        part("StripeL", "Box", (0.05, 0.25, hl * 0.7), veh.trim, (-hw / 2 - 0.01, 0.8 + hh * 0.55, 0)),
        part("StripeR", "Box", (0.05, 0.25, hl * 0.7), veh.trim, (hw / 2 + 0.01, 0.8 + hh * 0.55, 0)),
        part("Headlight", "Sphere", (0.28, 0.28, 0.28), [1, 0.95, 0.7], (hw / 2 - 0.3, top - 0.15, hl / 2 - 0.05)),
    ]
    if "skirts" in veh.extras:
        for side, x in (("L", -tx - tw / 2 - 0.04), ("R", tx + tw / 2 + 0.04)):
            kids.append(part("Skirt" + side, "Box", (0.08, th * 0.6, hl * 0.95), veh.accent, (x, th * 0.62, 0)))
    if "exhausts" in veh.extras:
        for side, x in (("L", -hw / 2 + 0.35), ("R", hw / 2 - 0.35)):
            kids.append(part("Exhaust" + side, "Cylinder", (0.3, 0.7, 0.3), DARK, (x, top - 0.1, -hl / 2 + 0.2),
                             (90, 0, 0)))
    else:
        kids.append(part("Exhaust", "Cylinder", (0.3, 0.7, 0.3), DARK, (hw / 2 - 0.35, top - 0.1, -hl / 2 + 0.2),
                         (90, 0, 0)))
    if "stack" in veh.extras:
        kids.append(part("Jerrycans", "Box", (hw * 0.7, 0.5, 0.5), shade(veh.accent, 0.8),
                         (0, top + 0.2, -hl / 2 + 0.3)))
    if "spikes" in veh.extras:
        for k, x in enumerate((-hw / 3, 0, hw / 3)):
            kids.append(part("Ram%d" % k, "Cone", (0.3, 0.7, 0.3), veh.trim, (x, 0.95, hl / 2 + 0.7), (90, 0, 0)))
    kids.append(obj("Turret", (0, top, veh.turret[4]), children=_turret(veh)))
    return obj("Model", children=kids)


# ---- the player's robots

def robot_model(v, name="Model"):
    """About 4.3 m tall times the vehicle's robot scale. Its shoulders carry the tank's tracks,
    its back the turret; the head and shoulders are the vehicle's own. Built at scale 1: the
    robot's objects carry the scale (`robot_scale`)."""
    veh = VEHICLES[v]
    b, a, t = veh.body, veh.accent, veh.trim
    _scale, sw, head = veh.robot
    kids = []
    for side, x in (("L", -0.55), ("R", 0.55)):
        # The legs swing from the hips while the robot walks (its controller's SpeedMultiplier).
        kids.append(limb("Leg" + side, (x, 2.35, 0), [
            part("Foot" + side, "Box", (0.8, 0.3, 1.3), DARK, (x, 0.15, 0.15)),
            segment("Shin" + side, (x, 0.3, 0.05), (x, 1.35, 0.2), (0.6, 0.7), a),
            part("Knee" + side, "Sphere", (0.55, 0.55, 0.55), STEEL, (x, 1.4, 0.25)),
            segment("Thigh" + side, (x, 1.45, 0.2), (x, 2.35, 0), (0.62, 0.72), b),
        ], comp("LimbSwing", amplitude=28, cyclesPerSecond=1.6, phase=0 if side == "L" else 180,
                floatParameter="SpeedMultiplier")))
    kids += [
        part("Pelvis", "Box", (1.5, 0.5, 0.9), a, (0, 2.45, 0)),
        part("Torso", "Box", (2.0 * sw, 1.3, 1.2), b, (0, 3.25, 0)),
        part("ChestPlate", "Box", (1.3 * sw, 0.8, 0.2), shade(b, 1.15), (0, 3.3, 0.65)),
        part("Stripe", "Box", (2.02 * sw, 0.15, 1.22), t, (0, 2.85, 0)),
        part("ShoulderTrackL", "Box", (0.8, 0.55, 1.7), TRACK, (-1.35 * sw, 3.95, 0)),
        part("ShoulderTrackR", "Box", (0.8, 0.55, 1.7), TRACK, (1.35 * sw, 3.95, 0)),
        segment("ArmL", (-1.3 * sw, 3.7, 0), (-1.4 * sw, 2.3, 0.35), (0.55, 0.6), a),
        part("FistL", "Box", (0.6, 0.6, 0.6), DARK, (-1.42 * sw, 2.05, 0.45)),
        segment("UpperArmR", (1.3 * sw, 3.7, 0), (1.38 * sw, 3.1, 0.1), (0.55, 0.6), a),
    ]
    # The back carries the turret's shape.
    shape = veh.turret[0]
    if shape == "round":
        kids.append(part("BackTurret", "Cylinder", (1.5, 0.8, 1.1), shade(b, 0.9), (0, 3.45, -0.95), (90, 0, 0)))
    elif shape == "dome":
        kids.append(part("BackTurret", "Sphere", (1.6, 1.2, 1.0), shade(b, 0.9), (0, 3.45, -0.95)))
    else:
        kids.append(part("BackTurret", "Box", (1.6, 0.8, 1.0), shade(b, 0.9), (0, 3.45, -0.95)))
    if head == "dome":
        kids.append(part("Head", "Sphere", (0.75, 0.65, 0.75), a, (0, 4.12, 0.1)))
        kids.append(part("Visor", "Box", (0.5, 0.14, 0.05), DARK, (0, 4.14, 0.46)))
    elif head == "horned":
        kids.append(part("Head", "Box", (0.7, 0.55, 0.7), a, (0, 4.1, 0.1)))
        kids.append(part("Visor", "Box", (0.6, 0.16, 0.05), DARK, (0, 4.12, 0.46)))
        for side, x in (("L", -0.3), ("R", 0.3)):
            kids.append(part("Horn" + side, "Cone", (0.16, 0.6, 0.16), t, (x, 4.6, 0.05), (0, 0, -20 if x < 0 else 20)))
    elif head == "visor":
        kids.append(part("Head", "Box", (0.8, 0.45, 0.6), a, (0, 4.08, 0.1)))
        kids.append(part("Visor", "Box", (0.78, 0.2, 0.05), t, (0, 4.1, 0.41)))
    else:
        kids.append(part("Head", "Box", (0.65, 0.5, 0.65), a, (0, 4.1, 0.1)))
        kids.append(part("Visor", "Box", (0.55, 0.16, 0.05), DARK, (0, 4.12, 0.44)))
    if "antenna" in veh.extras:
        kids.append(part("Antenna", "Cylinder", (0.05, 1.2, 0.05), DARK, (-0.6, 4.6, -1.1)))
    if "pods" in veh.extras:
        kids.append(part("ShoulderPod", "Box", (0.7, 0.6, 1.2), a, (-1.35 * sw, 4.5, 0)))
    if "radar" in veh.extras:
        kids.append(part("Dish", "Box", (0.9, 0.4, 0.08), t, (0.7, 4.6, -0.9), (-15, 0, 0)))
    if "spikes" in veh.extras:
        kids.append(part("KneeSpikeL", "Cone", (0.2, 0.5, 0.2), t, (-0.55, 1.45, 0.55), (90, 0, 0)))
        kids.append(part("KneeSpikeR", "Cone", (0.2, 0.5, 0.2), t, (0.55, 1.45, 0.55), (90, 0, 0)))
    if "skirts" in veh.extras:
        kids.append(part("Belt", "Box", (1.7, 0.3, 1.0), veh.trim, (0, 2.72, 0)))
    return obj(name, children=kids)


def robot_scale(v):
    s = VEHICLES[v].robot[0]
    return (s, s, s)


def robot_barrel(v):
    """The cannon arm: turned at the aim point by BarrelLookAtTarget; shells leave BarrelOut.
    It carries as many barrels as the tank's gun."""
    veh = VEHICLES[v]
    s, sw, _head = veh.robot
    count = veh.guns[0]
    kids = [part("Forearm", "Box", (0.7, 0.7, 1.4), veh.accent, (0, 0, 0.4))]
    for i in range(count):
        y = 0.05 - 0.3 * i
        length = 2.2 - 0.3 * i
        bore = 0.3 - 0.05 * i
        kids.append(part("Cannon" if i == 0 else "Cannon%d" % (i + 1), "Cylinder", (bore, length, bore),
                         STEEL, (0, y, 0.8 + length / 2), (90, 0, 0)))
    kids.append(part("CannonBrake", "Box", (0.42, 0.42, 0.4), DARK, (0, 0.05, 3.0)))
    kids.append(obj("BarrelOut", (0, 0.05, 3.3)))
    return obj("Barrel", (1.38 * sw * s, 2.95 * s, 0.25 * s), scale=robot_scale(v), children=kids,
               comps=[comp("BarrelLookAtTarget")])


def robot_glow(v):
    """The robot's fourth child: eyes and chest core, dark from the swap until the fade is over."""
    core = VEHICLES[v].glow
    return obj("PowerGlow", scale=robot_scale(v), children=[
        part("EyeL", "Box", (0.14, 0.08, 0.04), core, (-0.14, 4.13, 0.48)),
        part("EyeR", "Box", (0.14, 0.08, 0.04), core, (0.14, 4.13, 0.48)),
        part("Core", "Sphere", (0.36, 0.36, 0.36), core, (0, 3.35, 0.78)),
        obj("CoreLight", (0, 3.4, 1.0), comps=[comp("Light", color=vec(core), directional=False, range=6)]),
    ])


def transform_rig(v, robot_to_tank):
    """What plays for 2.5 s while the vehicle changes form: parts whirl, sparks and smoke."""
    lv = VEHICLES[v]
    core = lv.glow
    kids = [
        spinner("Ring", "Y", 220, (0, 1.9, 0), [
            part("RingA", "Cylinder", (5.6, 0.08, 5.6), core + [0.35], (0, 0, 0)),
            part("Blade1", "Box", (5.4, 0.12, 0.25), core, (0, 0, 0)),
            part("Blade2", "Box", (0.25, 0.12, 5.4), core, (0, 0, 0)),
        ]),
        spinner("ArmL", "X", 250, (-1.7, 2.3, 0), [
            part("Limb", "Box", (0.5, 2.2, 0.6), lv.accent, (0, 0.9, 0)),
            part("Fist", "Box", (0.6, 0.6, 0.6), DARK, (0, 2.0, 0))]),
        spinner("ArmR", "X", -250, (1.7, 2.3, 0), [
            part("Limb", "Box", (0.5, 2.2, 0.6), lv.accent, (0, 0.9, 0)),
            part("Cannon", "Cylinder", (0.3, 1.8, 0.3), STEEL, (0, 2.0, 0))]),
        obj("Sparks", (0, 2.0, 0), comps=[comp("ParticleRenderer", effect="MuzzleFlash", looping=True,
                                                 maxParticleSize=0.9, emissionRate=40, particleLifetime=0.4,
                                                 color=vec(core))]),
        obj("Steam", (0, 1.2, 0), comps=[comp("ParticleRenderer", effect="Smoke", looping=True,
                                                maxParticleSize=2.6, emissionRate=18, particleLifetime=1.6,
                                                color=[0.85, 0.88, 0.92, 0.8])]),
        obj("Flash", (0, 2.5, 0), comps=[comp("Light", color=vec(core), intensity=2, directional=False, range=14)]),
    ]
    if robot_to_tank:
        # The robot folds down onto the tracks that come out under it, spinning into a turret.
        tank = tank_model(v)
        kids.append(obj("Tracks", children=[k for k in tank["children"] if k["name"] in ("TrackL", "TrackR")]))
        kids.append(spinner("Folding", "Y", -300, (0, 0.9, 0), [robot_model(v, "RobotShape")]))
        kids[-1]["scale"] = [0.75, 0.5, 0.75]
    else:
        kids.append(tank_model(v))
        kids[-1]["name"] = "TankShape"
        # The turret lifts off and spins as the robot's back comes out of it.
        kids.append(spinner("Lift", "Y", 320, (0, 2.6, 0), [
            part("TurretShell", "Box", (1.9, 0.75, 2.5), lv.body, (0, 0, 0)),
            part("Head", "Box", (0.65, 0.5, 0.65), lv.accent, (0, 0.7, 0.3))]))
    return kids


# ---- enemies

def enemy_tank_model():
    """A squat red hull with a wide turret and a spinning radar: easy to tell from the player."""
    zs = [-1.7, -0.85, 0, 0.85, 1.7]
    turret_kids = [
        part("Shell", "Box", (2.2, 0.7, 2.3), shade(ENEMY_BODY, 1.1), (0, 0.35, 0)),
        part("Front", "Box", (1.6, 0.5, 0.6), ENEMY_ACCENT, (0, 0.35, 1.35)),
        part("Gun", "Cylinder", (0.26, 3.0, 0.26), grey(0.25), (0, 0.38, 2.8), (90, 0, 0)),
        part("Brake", "Box", (0.4, 0.34, 0.5), DARK, (0, 0.38, 4.3)),
        part("Box", "Box", (0.7, 0.4, 0.9), ENEMY_ACCENT, (-0.8, 0.85, -0.5)),
        spinner("Radar", "Y", 120, (0.6, 1.0, -0.6), [
            part("Mast", "Cylinder", (0.1, 0.5, 0.1), DARK, (0, 0.2, 0)),
            part("Dish", "Box", (0.9, 0.4, 0.08), grey(0.6), (0, 0.5, 0.1), (-15, 0, 0))]),
        obj("Muzzle", (0, 0.38, 4.7)),
    ]
    kids = [
        track_pod("TrackL", -1.25, 5.0, 0.9, 0.75, zs, 0.75),
        track_pod("TrackR", 1.25, 5.0, 0.9, 0.75, zs, 0.75),
        part("Hull", "Box", (2.3, 0.75, 4.8), ENEMY_BODY, (0, 1.1, 0)),
        part("Nose", "Box", (2.2, 0.5, 1.0), shade(ENEMY_BODY, 0.9), (0, 0.95, 2.6), (-30, 0, 0)),
        part("Skull", "Box", (0.5, 0.5, 0.04), [0.9, 0.85, 0.75], (0, 1.1, 3.05)),
        part("Fuel", "Cylinder", (0.55, 1.6, 0.55), grey(0.2), (0, 1.65, -2.0), (0, 0, 90)),
        obj("Turret", (0, 1.5, 0), children=turret_kids),
    ]
    return obj("Model", children=kids)


def turret_model():
    """A concrete bunker with a turning gun head on top."""
    concrete = [0.55, 0.53, 0.5]
    head_kids = [
        part("Dome", "Sphere", (2.4, 1.6, 2.4), shade(ENEMY_BODY, 1.05), (0, 0.3, 0)),
        part("Block", "Box", (1.8, 0.9, 1.6), ENEMY_BODY, (0, 0.35, 0.3)),
        part("GunL", "Cylinder", (0.22, 2.8, 0.22), grey(0.25), (-0.35, 0.45, 2.2), (90, 0, 0)),
        part("GunR", "Cylinder", (0.22, 2.8, 0.22), grey(0.25), (0.35, 0.45, 2.2), (90, 0, 0)),
        part("Sight", "Box", (0.4, 0.3, 0.4), DARK, (0.85, 0.9, 0.2)),
        obj("Muzzle", (0, 0.45, 3.8)),
    ]
    kids = [
        part("Base", "Cylinder", (4.2, 1.3, 4.2), concrete, (0, 0.65, 0)),
        part("Rim", "Cylinder", (3.4, 0.3, 3.4), shade(concrete, 0.8), (0, 1.4, 0)),
        part("Slit", "Box", (2.0, 0.25, 0.1), DARK, (0, 0.9, 2.08)),
        part("Ring", "Cylinder", (2.0, 0.3, 2.0), grey(0.25), (0, 1.6, 0)),
        obj("Head", (0, 1.8, 0), children=head_kids),
    ]
    for i, (x, z) in enumerate([(-2.6, -1.2), (2.6, -1.0), (-1.6, 2.5), (1.9, 2.4)]):
        kids.append(part("Sandbag%d" % (i + 1), "Capsule", (0.9, 1.8, 0.9), [0.62, 0.56, 0.42],
                         (x, 0.35, z), (0, i * 40, 90)))
    return obj("Model", children=kids)


def mech_model():
    """A two-legged walker: legs under Root; the hull and twin cannons on the pelvis; a scanning
    cockpit on top (the torso "Body", which the mech's behaviour sweeps round).

    The behaviour sets the torso's local rotation to (sweep, 180, 0). The pelvis is rolled a
    quarter turn so the torso's X axis points down: the sweep then turns the cockpit about the
    vertical, as a scanner does. Each frame holds an "Upright" child that turns the pieces back
    upright.
    """
    hull = shade(ENEMY_BODY, 0.95)
    legs = []
    for side, x in (("L", -0.85), ("R", 0.85)):
        # The legs stride from the hips while the mech runs ("Run_InPlace").
        legs.append(limb("Leg" + side, (x, 2.55, 0), [
            part("Hip", "Sphere", (0.7, 0.7, 0.7), grey(0.3), (x, 2.55, 0)),
            segment("Thigh", (x, 2.55, 0), (x, 1.45, 0.75), (0.5, 0.6), ENEMY_ACCENT),
            part("Knee", "Sphere", (0.55, 0.55, 0.55), grey(0.3), (x, 1.45, 0.75)),
            segment("Shin", (x, 1.45, 0.75), (x, 0.35, -0.15), (0.42, 0.5), hull),
            part("Foot", "Box", (0.9, 0.25, 1.5), DARK, (x, 0.13, 0.1)),
            part("Toe", "Box", (0.7, 0.2, 0.5), grey(0.3), (x, 0.12, 0.95)),
        ], comp("LimbSwing", amplitude=22, cyclesPerSecond=1.8, phase=0 if side == "L" else 180,
                clip="Run_InPlace")))
    hips_up = obj("Upright", None, (0, 0, -90), children=[
        part("Hull", "Box", (2.2, 1.0, 1.9), hull, (0, 0, 0)),
        part("Belly", "Box", (1.6, 0.4, 1.5), grey(0.22), (0, -0.6, 0)),
        part("PodL", "Box", (0.6, 0.7, 1.6), ENEMY_ACCENT, (-1.4, 0.1, 0.2)),
        part("PodR", "Box", (0.6, 0.7, 1.6), ENEMY_ACCENT, (1.4, 0.1, 0.2)),
        part("CannonL", "Cylinder", (0.24, 1.6, 0.24), grey(0.25), (-1.4, 0.1, 1.6), (90, 0, 0)),
        part("CannonR", "Cylinder", (0.24, 1.6, 0.24), grey(0.25), (1.4, 0.1, 1.6), (90, 0, 0)),
        obj("BulletOutL", (-1.4, 0.1, 2.5)),
        obj("BulletOutR", (1.4, 0.1, 2.5)),
        obj("MuzzleFlash", None, active=False, children=[
            obj("FlashL", (-1.4, 0.1, 2.6), comps=[
                comp("ParticleRenderer", effect="MuzzleFlash", looping=True, maxParticleSize=0.8,
                     emissionRate=60, particleLifetime=0.08, color=[1, 0.75, 0.3])]),
            obj("FlashR", (1.4, 0.1, 2.6), comps=[
                comp("ParticleRenderer", effect="MuzzleFlash", looping=True, maxParticleSize=0.8,
                     emissionRate=60, particleLifetime=0.08, color=[1, 0.75, 0.3])]),
            part("GlowL", "Sphere", (0.45, 0.45, 0.45), [1, 0.85, 0.4], (-1.4, 0.1, 2.6)),
            part("GlowR", "Sphere", (0.45, 0.45, 0.45), [1, 0.85, 0.4], (1.4, 0.1, 2.6)),
        ]),
    ])
    cockpit_up = obj("Upright", None, (0, 180, 270), children=[
        part("Cab", "Box", (1.3, 0.75, 1.4), shade(ENEMY_BODY, 1.15), (0, 0.35, 0.1)),
        part("Window", "Box", (1.0, 0.25, 0.05), [0.1, 0.12, 0.16], (0, 0.45, 0.82)),
        part("Eye", "Sphere", (0.32, 0.32, 0.32), [1, 0.15, 0.1], (0.45, 0.3, 0.8)),
        part("Mast", "Cylinder", (0.06, 1.1, 0.06), DARK, (-0.45, 1.1, -0.4)),
        obj("StatusLamp", (0, 0.9, -0.4), comps=[
            mesh("Sphere", (0.3, 0.3, 0.3), [0.2, 1, 0.3]),
            comp("Light", color=[0.2, 1, 0.3], directional=False, range=8)]),
    ])
    body = obj("Body", (0.75, 0, 0), (0, 180, 0), children=[cockpit_up])
    pelvis = obj("Pelvis", (0, 2.85, 0), (0, 0, 90), children=[hips_up, body])
    return obj("Mech", children=[obj("Root", children=legs + [pelvis])])
