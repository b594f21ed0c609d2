"""The templates of the battle: projectiles, effects, the wreck, the coin, enemies, models, scenery."""

import copy

from common import (track_colliders, audio, box_collider, clip, comp, grey, mesh, obj, part, segment, shade, vec,
                    write)
import levels
import models
from vehicles import VEHICLES
import scenery

# ---- designer values of the fight (see docs/scenes.md, "Balance")

PLAYER_SHELL_DAMAGE = 50   # times (vehicle index + 1) on enemies
ROBOT_SHELL_DAMAGE = 40
ENEMY_SHELL_DAMAGE = 35
TURRET_SHELL_DAMAGE = 30
MECH_BULLET_DAMAGE = 12    # two a volley
ENEMY_TANK_HP = 100
TURRET_HP = 85
MECH_HP = 100
REINFORCEMENT_RANGE = 70   # the spawners' tanks engage within this


def shell(name, damage, color, radius, launch_clip, trail=None):
    """A tank shell or bullet: flies straight (no gravity), gone after its first contact."""
    kids = [part("Glow", "Sphere", (radius * 2, radius * 2, radius * 3.5), color)]
    if trail:
        kids.append(obj("Trail", comps=[comp("ParticleRenderer", effect="Smoke", looping=True,
                                             maxParticleSize=trail, emissionRate=40, particleLifetime=0.35,
                                             color=[0.8, 0.8, 0.8, 0.6])]))
    return obj(name, comps=[
        comp("Body", mass=0.5, useGravity=False),
        comp("SphereCollider", radius=radius),
        comp("ApplyDamage", BurnEffect="effects/BurnMark.json", damage=damage, ExplosionClip=clip("explosion.wav"),
             removeOnContact=True, lifetime=4),
        audio(launch_clip, play=True, volume=0.8),
    ], children=kids)


def mech_bullet():
    return obj("MechBullet", comps=[
        comp("Body", mass=0.2, useGravity=False),
        comp("CapsuleCollider", radius=0.14, height=0.7, direction=2),
        comp("ApplyDamage", BurnEffect="effects/BurnMark.json", damage=MECH_BULLET_DAMAGE,
             ExplosionClip=clip("hit_impact.wav"), removeOnContact=True, lifetime=3),
        audio(),
    ], children=[part("Tracer", "Capsule", (0.25, 0.9, 0.25), [1, 0.55, 0.15], None, (90, 0, 0))])


def explosion():
    """Attached to whatever is destroyed, and gone with it."""
    return obj("Explosion", comps=[
        comp("ParticleRenderer", effect="Explosion", maxParticleSize=3.2, duration=1.2, emissionRate=70,
             particleLifetime=0.9, color=[1, 0.6, 0.2]),
        audio("explosion.wav", play=True),
    ], children=[
        obj("Smoke", (0, 1.5, 0), comps=[comp("ParticleRenderer", effect="Smoke", looping=True, maxParticleSize=3.0,
                                               emissionRate=14, particleLifetime=2.5, color=[0.2, 0.19, 0.18, 0.85])]),
        obj("Fire", (0, 1.0, 0), comps=[comp("ParticleRenderer", effect="Explosion", looping=True,
                                              maxParticleSize=1.4, emissionRate=20, particleLifetime=0.5,
                                              color=[1, 0.45, 0.1])]),
        obj("Glow", (0, 2, 0), comps=[comp("Light", color=[1, 0.55, 0.2], intensity=2, directional=False,
                                           range=14)]),
    ])


def burn_mark():
    """Where a shell meets scenery: a blast, a scorch that fades, and the bang."""
    return obj("BurnMark", comps=[
        comp("ParticleRenderer", effect="BurnMark", maxParticleSize=1.6, duration=0.2, emissionRate=20,
             particleLifetime=20, color=[0.08, 0.07, 0.06]),
        comp("Disabler"),
        audio("explosion.wav", play=True, volume=0.7),
    ], children=[
        obj("Blast", comps=[comp("ParticleRenderer", effect="Explosion", maxParticleSize=1.8, duration=0.3,
                                 emissionRate=60, particleLifetime=0.5, color=[1, 0.7, 0.3])]),
    ])


def smoke(name, size, color):
    return obj(name, comps=[comp("ParticleRenderer", effect="Smoke", maxParticleSize=size, duration=0.5,
                                 emissionRate=40, particleLifetime=1.2, color=color)])


def wreck():
    """One wreck for every destroyed tank or turret: its loose parts are blown apart."""
    char = [0.12, 0.11, 0.1]
    def loose(name, pos, size, mass, shape="Box", rot=None, color=char):
        return obj(name, pos, rot, None, [mesh(shape, size, color), comp("Body", mass=mass),
                                          box_collider(size)])
    return obj("Wreck", comps=[
        comp("DeadReplacementEffectHandler"),
        comp("Body", mass=25),
        box_collider((2.4, 0.9, 4.8), (0, 0.75, 0)),
    ], children=[
        part("Hull", "Box", (2.3, 0.75, 4.8), char, (0, 0.75, 0)),
        part("Scorch", "Box", (2.0, 0.05, 4.0), grey(0.05), (0, 1.14, 0)),
        loose("Turret", (0, 1.7, 0.1), (2.0, 0.7, 2.2), 2.5, color=[0.16, 0.14, 0.12]),
        loose("Barrel", (0.3, 1.9, 2.4), (0.26, 0.26, 2.8), 0.8),
        loose("TrackL", (-1.45, 0.5, 0), (0.6, 0.8, 4.6), 2.0, color=grey(0.1)),
        loose("TrackR", (1.45, 0.5, 0), (0.6, 0.8, 4.6), 2.0, color=grey(0.1)),
        loose("Hatch", (0.5, 1.6, -0.6), (0.6, 0.1, 0.6), 0.4),
        obj("Fire", (0, 1.4, 0), comps=[comp("ParticleRenderer", effect="Explosion", looping=True,
                                              maxParticleSize=1.6, emissionRate=24, particleLifetime=0.6,
                                              color=[1, 0.5, 0.15])]),
        obj("Smoke", (0, 2.0, 0), comps=[comp("ParticleRenderer", effect="Smoke", looping=True,
                                               maxParticleSize=3.0, emissionRate=12, particleLifetime=3,
                                               color=[0.15, 0.15, 0.15, 0.8])]),
    ])


def coin():
    """Tag "Coin", a trigger volume both forms of the player's vehicle drive into."""
    gold = [1.0, 0.78, 0.12]
    return obj("Coin", tag="Coin", comps=[
        comp("SphereCollider", radius=1.6, center=[0, 1.3, 0], isTrigger=True),
        comp("MinimapMarker", kind="Coin", color=[1, 0.85, 0.1]),
    ], children=[
        obj("Spin", (0, 1.3, 0), comps=[comp("HeliFanRotation", Speed=150, HeliAxisToRotate="Y")], children=[
            part("Disc", "Cylinder", (1.3, 0.16, 1.3), gold, None, (90, 0, 0)),
            part("Face", "Cylinder", (0.9, 0.2, 0.9), shade(gold, 1.15), None, (90, 0, 0)),
            part("Mark", "Box", (0.2, 0.55, 0.22), [0.85, 0.55, 0.05]),
        ]),
        part("Shadow", "Cylinder", (1.0, 0.02, 1.0), [0, 0, 0, 0.3], (0, 0.03, 0)),
    ])


# ---- enemies

def enemy_tank(strength=1.0, cover_range=90):
    """"Tank001": the spawners' enemy tank (each spawned copy draws its own fire delay); its
    health is ENEMY_TANK_HP times `strength`, and it engages within `cover_range`."""
    hp = round(ENEMY_TANK_HP * strength, 3)
    return obj("Tank001", tag="Enemy", comps=[
        comp("Body", mass=30, angularDrag=2, centerOfMass=[0, 0.6, 0]),
        *track_colliders(2.9, 5.4, 1.25, 0.45, 2.1),
        comp("TrackDrive", topSpeed=7, reverseSpeed=4, acceleration=5, turnRate=45),
        comp("TankAmmunition", shell="projectiles/EnemyShell.json", speed=120, reloadTime=3, count=-1,
             shellLifetime=3),
        comp("TankGun", mainGun="/Tank001/Model/Turret", muzzle="/Tank001/Model/Turret/Muzzle"),
        comp("DamageController", HitPoints=hp, ExplosionEffect="effects/Explosion.json",
             KillReward="Coin.json", DamageClip=clip("hit_impact.wav")),
        comp("EnemyTankAI", PlayerTransform=[None, None], maxCoverRange=cover_range, StopRange=35, FireDelay=6,
             HitPoints=hp, ExplosionEffect="effects/Explosion.json", DamageClip=clip("hit_impact.wav")),
        audio(),
        comp("MinimapMarker", kind="Enemy", color=[1, 0.2, 0.15]),
    ], children=[models.enemy_tank_model()])


def turret():
    """A gun emplacement on the tracked-vehicle controller that never moves: its body is fixed,
    it aims within its whole range and fires at what comes within half of it."""
    return obj("Turret", tag="Enemy", comps=[
        comp("Body", mass=200, isKinematic=True),
        box_collider((4.2, 2.8, 4.2), (0, 1.4, 0)),
        comp("TrackDrive", topSpeed=0, reverseSpeed=0, turnRate=0),
        comp("TankAmmunition", shell="projectiles/TurretShell.json", speed=130, reloadTime=2.5, count=-1,
             shellLifetime=3),
        comp("TankGun", mainGun="/Turret/Model/Head", muzzle="/Turret/Model/Head/Muzzle"),
        comp("DamageController", HitPoints=TURRET_HP, ExplosionEffect="effects/Explosion.json",
             KillReward="Coin.json", DamageClip=clip("hit_impact.wav")),
        comp("EnemyTankAI", PlayerTransform=[None, None], maxCoverRange=110, StopRange=110, FireDelay=4,
             HitPoints=TURRET_HP, ExplosionEffect="effects/Explosion.json", DamageClip=clip("hit_impact.wav")),
        audio(),
        comp("MinimapMarker", kind="Enemy", color=[1, 0.45, 0.1]),
    ], children=[models.turret_model()])


def mech():
    """The walking mech: no DamageController, its own health and death; it leaves no wreck."""
    up = "/Mech/Mech/Root/Pelvis/Upright/"
    return obj("Mech", tag="Enemy", comps=[
        comp("Body", mass=60, isKinematic=True),
        box_collider((3.0, 3.6, 2.4), (0, 2.4, 0)),
        comp("MechAIController", Bullet="projectiles/MechBullet.json", KillReward="Coin.json",
             BulletOutPositionR=up + "BulletOutR", BulletOutPositionL=up + "BulletOutL",
             PlayerTransform=[None, None], HitPoints=MECH_HP, RunSpeed=5, ListenRange=45, AttackDistance=22,
             StatusLight="/Mech/Mech/Root/Pelvis/Body/Upright/StatusLamp", MuzzleFlash=up + "MuzzleFlash",
             ShootClip=clip("mech_shot.wav"), FootstepsClip=clip("mech_footsteps.wav"),
             DamageClip=clip("hit_impact.wav")),
        audio(loop=True, volume=0.8),
        comp("AnimationPlayer", clips=["Run_InPlace", "ShootBigCanon_A", "Hit"], clipLengths=[0.8, 0.6, 1.2],
             clipsPlayedOnce=["Hit"]),
        comp("MinimapMarker", kind="Enemy", color=[1, 0.2, 0.6]),
    ], children=[models.mech_model()])


def write_all():
    write("templates/projectiles/PlayerShell.json",
          shell("PlayerShell", PLAYER_SHELL_DAMAGE, [1, 0.9, 0.45], 0.22, "tank_fire.wav", 0.5))
    write("templates/projectiles/EnemyShell.json",
          shell("EnemyShell", ENEMY_SHELL_DAMAGE, [1, 0.35, 0.2], 0.22, "tank_fire.wav", 0.5))
    write("templates/projectiles/TurretShell.json",
          shell("TurretShell", TURRET_SHELL_DAMAGE, [1, 0.5, 0.15], 0.2, "tank_fire.wav", 0.4))
    write("templates/projectiles/RobotShell.json",
          shell("RobotShell", ROBOT_SHELL_DAMAGE, [0.5, 0.95, 1], 0.2, None))
    write("templates/projectiles/MechBullet.json", mech_bullet())
    write("templates/effects/Explosion.json", explosion())
    write("templates/effects/BurnMark.json", burn_mark())
    write("templates/effects/MuzzleSmoke.json", smoke("MuzzleSmoke", 0.9, [0.85, 0.85, 0.85, 0.8]))
    write("templates/effects/GroundDust.json", smoke("GroundDust", 2.2, [0.75, 0.68, 0.55, 0.7]))
    write("templates/Wreck.json", wreck())
    write("templates/Coin.json", coin())
    write("templates/enemies/Tank001.json", enemy_tank())
    # The spawners' tank of each level: the same "Tank001" with the level's health.
    for n, (_kills, _time, strength) in enumerate(levels.CURVE):
        write("templates/enemies/reinforcements/Level%d.json" % (n + 1), enemy_tank(strength, REINFORCEMENT_RANGE))
    write("templates/enemies/Turret.json", turret())
    write("templates/enemies/Mech.json", mech())
    for v in range(len(VEHICLES)):
        write("templates/models/Tank%d.json" % v, models.tank_model(v))
        write("templates/models/Robot%d.json" % v, models.robot_model(v))
    scenery.write_templates()
