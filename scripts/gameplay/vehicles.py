"""The player's vehicles: the one table both scenes are made from (models, drive, robot, garage).

The garage lists them in this order, and every per-vehicle array of both scenes follows it:
the index here is the vehicle index the store keeps in "Equiped". A vehicle's shots hit enemies
(index + 1) times as hard, so later vehicles are stronger by their place in the list; the
enemies' health grows a little with the levels (levels.CURVE) to keep them a fight.
"""


class Vehicle:
    def __init__(self, name, body, accent, trim, glow, hull, tracks, turret, guns, extras, robot, drive, walk,
                 shell_speed, price):
        self.name = name
        self.body, self.accent, self.trim, self.glow = body, accent, trim, glow
        self.hull = hull            # (width, height, length) of the hull box
        self.tracks = tracks        # (width, height, road wheels a side, gap between hull and track)
        self.turret = turret        # (shape, width, height, length, z offset): "box", "round", "dome", "wedge"
        self.guns = guns            # (count, length, calibre)
        self.extras = extras        # "antenna", "skirts", "pods", "spikes", "exhausts", "radar", "stack"
        self.robot = robot          # (scale, shoulder width, head: "box", "dome", "horned", "visor")
        self.drive = drive          # TrackDrive: (topSpeed, acceleration, turnRate, mass)
        self.walk = walk            # the robot's moveSpeed, m/s
        self.shell_speed = shell_speed  # m/s; shells live 3 s, so the gun's reach is 3 x this
        self.price = price          # (cash, coins)

    @property
    def track_x(self):
        return self.hull[0] / 2 + self.tracks[3] + self.tracks[0] / 2 - 0.35

    @property
    def width(self):
        return 2 * self.track_x + self.tracks[0]

    @property
    def length(self):
        return self.hull[2] + 0.5

    @property
    def key(self):
        return self.name.lower()


SHELL_LIFETIME = 3

VEHICLES = [
    Vehicle("Ironclad", [0.34, 0.41, 0.22], [0.25, 0.3, 0.16], [0.85, 0.72, 0.2], [0.35, 0.95, 1.0],
            hull=(2.4, 0.8, 5.2), tracks=(0.75, 1.0, 5, 0.05), turret=("box", 1.9, 0.75, 2.5, -0.2),
            guns=(1, 3.6, 0.24), extras=("antenna",), robot=(1.0, 1.0, "box"),
            drive=(12, 7, 55, 40), walk=3.2, shell_speed=170, price=(0, 0)),
    Vehicle("Thunderbolt", [0.24, 0.33, 0.47], [0.16, 0.22, 0.32], [0.95, 0.45, 0.1], [1.0, 0.55, 0.12],
            hull=(2.7, 0.85, 5.6), tracks=(0.85, 1.0, 5, 0.05), turret=("box", 2.1, 0.75, 2.8, -0.2),
            guns=(2, 3.4, 0.22), extras=("antenna", "exhausts"), robot=(1.05, 1.15, "visor"),
            drive=(12.5, 7, 50, 44), walk=3.2, shell_speed=175, price=(900, 0)),
    Vehicle("Sandstorm", [0.78, 0.64, 0.4], [0.6, 0.46, 0.26], [0.35, 0.2, 0.1], [1.0, 0.85, 0.3],
            hull=(2.3, 0.6, 5.0), tracks=(0.65, 0.85, 4, 0.05), turret=("round", 1.7, 0.6, 1.7, -0.1),
            guns=(1, 3.0, 0.2), extras=("skirts", "stack"), robot=(0.95, 0.9, "dome"),
            drive=(14.5, 9, 62, 32), walk=3.7, shell_speed=165, price=(1800, 300)),
    Vehicle("Bulwark", [0.3, 0.3, 0.32], [0.2, 0.2, 0.22], [0.8, 0.12, 0.1], [1.0, 0.25, 0.2],
            hull=(2.9, 1.0, 5.9), tracks=(0.9, 1.1, 6, 0.05), turret=("wedge", 2.4, 0.9, 3.0, -0.3),
            guns=(1, 3.8, 0.34), extras=("skirts", "exhausts"), robot=(1.12, 1.25, "horned"),
            drive=(11.5, 6.5, 46, 52), walk=3.0, shell_speed=185, price=(2600, 600)),
    Vehicle("Viper", [0.2, 0.36, 0.2], [0.1, 0.14, 0.1], [0.75, 0.95, 0.2], [0.6, 1.0, 0.3],
            hull=(2.4, 0.7, 5.8), tracks=(0.7, 0.9, 5, 0.05), turret=("wedge", 1.8, 0.55, 2.8, -0.6),
            guns=(1, 4.6, 0.22), extras=("spikes", "antenna"), robot=(1.0, 0.95, "visor"),
            drive=(15, 9, 60, 36), walk=3.8, shell_speed=215, price=(3600, 900)),
    Vehicle("Frostbite", [0.86, 0.9, 0.94], [0.45, 0.6, 0.75], [0.15, 0.35, 0.7], [0.55, 0.8, 1.0],
            hull=(2.6, 0.8, 5.4), tracks=(0.8, 1.0, 5, 0.1), turret=("dome", 2.1, 0.9, 2.1, -0.2),
            guns=(2, 3.2, 0.2), extras=("radar", "antenna"), robot=(1.05, 1.05, "dome"),
            drive=(14, 8, 58, 42), walk=3.6, shell_speed=195, price=(4800, 1200)),
    Vehicle("Inferno", [0.55, 0.1, 0.08], [0.14, 0.1, 0.1], [1.0, 0.6, 0.1], [1.0, 0.45, 0.1],
            hull=(2.8, 0.85, 5.8), tracks=(0.85, 1.05, 6, 0.05), turret=("box", 2.2, 0.8, 2.7, -0.2),
            guns=(1, 4.0, 0.28), extras=("pods", "exhausts", "spikes"), robot=(1.12, 1.2, "horned"),
            drive=(15.5, 9.5, 60, 46), walk=3.9, shell_speed=205, price=(5600, 1500)),
    Vehicle("Titan", [0.16, 0.15, 0.14], [0.72, 0.56, 0.18], [0.95, 0.82, 0.3], [1.0, 0.8, 0.25],
            hull=(3.1, 1.05, 6.6), tracks=(0.95, 1.15, 7, 0.05), turret=("round", 2.6, 0.95, 2.6, -0.3),
            guns=(3, 4.2, 0.24), extras=("pods", "radar", "skirts"), robot=(1.22, 1.35, "horned"),
            drive=(16, 10, 56, 58), walk=4.1, shell_speed=230, price=(6800, 1800)),
]


def stat(value, lo, hi):
    """A garage bar (0-100) from a real value: lo gives 25, hi gives 100 (the weakest vehicle
    still shows a bar)."""
    return int(round(25 + 75 * (value - lo) / (hi - lo)))


def garage_stats(v):
    """The four bars, in the garage's order (Weight, Speed, Range, Firepower): the tank's mass,
    its top speed, its gun's reach, and the damage its shots do on enemies (index + 1)."""
    veh = VEHICLES[v]
    top, _acc, _turn, mass = veh.drive
    return (stat(mass, 30, 60), stat(top, 11, 16.5), stat(veh.shell_speed * SHELL_LIFETIME, 480, 700),
            stat(v + 1, 1, len(VEHICLES)))
