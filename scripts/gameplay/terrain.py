"""The rolling ground: one height grid per building layout, drawn and collided from the same heights.

Hills and hollows lie in the blocks' yards, along the avenues and in the outskirts; the streets,
the buildings' footprints, the walls and the levels' starts and save zones stay level (height
0), with a gentle rise between. `Ground.at(x, z)` is the height of the surface bodies stand on
(the grid's triangles, cut the way the engine cuts them), so whatever the scene puts on the
ground sits on it.
"""

import math
import random

from common import comp, mesh, obj, r

EXTENT = 160        # the grid reaches this far from the centre, past the walls
CELL = 4            # metres between samples
SAMPLES = 2 * EXTENT // CELL + 1
BLEND = 16          # metres over which a hill comes down to a level place
MAX_SLOPE_DEG = 17  # steepest cell of the grid, well within a tank's climb


def _smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class Ground:
    def __init__(self, seed, flats, lanes, wall, bumps=70):
        """`flats`: (x, z, half-x, half-z) rectangles to keep level; `lanes`: street centre lines
        (x = lane and z = lane, each `lanes[1]` wide); `wall`: the walls' inner face."""
        self.flats = flats
        self.lane_list, self.lane_half = lanes
        self.wall = wall
        rng = random.Random(seed)
        self.bumps = []
        for _ in range(bumps):
            x, z = rng.uniform(-136, 136), rng.uniform(-136, 136)
            hollow = rng.random() < 0.3
            height = -rng.uniform(1.2, 2.4) if hollow else rng.uniform(1.8, 3.6)
            sigma = rng.uniform(9, 16)
            self.bumps.append((x, z, height, sigma))
        raw = [[self._raw(-EXTENT + c * CELL, -EXTENT + j * CELL) for c in range(SAMPLES)] for j in range(SAMPLES)]
        # Gentle enough everywhere: scale the whole field down if a cell is too steep.
        steepest = 0.0
        for j in range(SAMPLES - 1):
            for c in range(SAMPLES - 1):
                steepest = max(steepest, abs(raw[j][c + 1] - raw[j][c]) / CELL, abs(raw[j + 1][c] - raw[j][c]) / CELL)
        limit = math.tan(math.radians(MAX_SLOPE_DEG))
        k = min(1.0, limit / steepest) if steepest > 0 else 1.0
        self.grid = [[r(h * k) for h in row] for row in raw]

    def _mask(self, x, z):
        """1 on open ground, 0 where the ground must be level."""
        m = 1.0
        for lane in self.lane_list:
            for d in (abs(x - lane), abs(z - lane)):
                m = min(m, _smooth((d - self.lane_half - 2) / BLEND))
        edge = self.wall - max(abs(x), abs(z))
        m = min(m, _smooth((edge - 6) / BLEND))
        for (fx, fz, hx, hz) in self.flats:
            dx = max(abs(x - fx) - hx, 0)
            dz = max(abs(z - fz) - hz, 0)
            m = min(m, _smooth((math.hypot(dx, dz) - 3) / BLEND))
        return m

    def _raw(self, x, z):
        m = self._mask(x, z)
        if m <= 0:
            return 0.0
        h = 0.0
        for (bx, bz, height, sigma) in self.bumps:
            d2 = (x - bx) ** 2 + (z - bz) ** 2
            if d2 < 9 * sigma * sigma:
                h += height * math.exp(-d2 / (2 * sigma * sigma))
        return h * m

    def at(self, x, z):
        """The surface height under (x, z): the grid's triangle there, split along the diagonal
        from (i + 1, j) to (i, j + 1) as the engine's height field does."""
        fx = max(0.0, min(SAMPLES - 1.0, (x + EXTENT) / CELL))
        fz = max(0.0, min(SAMPLES - 1.0, (z + EXTENT) / CELL))
        i, j = min(int(fx), SAMPLES - 2), min(int(fz), SAMPLES - 2)
        tx, tz = fx - i, fz - j
        h = lambda a, b: self.grid[b][a]
        if tx + tz <= 1:
            return h(i, j) + tx * (h(i + 1, j) - h(i, j)) + tz * (h(i, j + 1) - h(i, j))
        return (h(i + 1, j + 1) + (1 - tx) * (h(i, j + 1) - h(i + 1, j + 1)) +
                (1 - tz) * (h(i + 1, j) - h(i + 1, j + 1)))

    def terrain(self, color):
        """The ground object "Terrain" (shells test the name): the collider and the mesh drawn
        over its grid."""
        heights = [h for row in self.grid for h in row]
        return obj("Terrain", (-EXTENT, 0, -EXTENT), comps=[
            comp("TerrainCollider", columns=SAMPLES, rows=SAMPLES, size=[2 * EXTENT, 1, 2 * EXTENT],
                 heights=heights, friction=0.8),
            mesh("Terrain", (2 * EXTENT, 0, 2 * EXTENT), color),
        ])

    def far_ground(self, color):
        """Level ground out to the horizon, below the grid's edge: only seen past the walls."""
        return obj("FarGround", (0, -0.4, 0), comps=[mesh("Plane", (900, 1, 900), color)])
