#!/usr/bin/env python3
"""Proposes each level's time limit from `ironshift balance` results, so the curve is set the
same way every time (docs/scenes.md, "Balance").

    python3 scripts/gameplay/fit_times.py TANK.csv [ROBOT.csv] [--gap 0.01] [--tank-left 0.17]
                                          [--robot-left 0.08]

TANK.csv is the results.csv of the tank-form matrix (every environment, vehicle and seed),
ROBOT.csv that of the robot-form one. One limit serves a level in every environment. Working
back from the last level, each limit is the least (in steps of 5 s) that leaves the slowest
tank-form win `--tank-left` of it, the slowest robot-form win `--robot-left`, and every
environment's median margin at least `--gap` above that of the level after. It prints the
limits and the margins they give; losses are listed and left out.
"""

import argparse
import csv
import math
import statistics
import sys
from collections import defaultdict


def read(path):
    """Winning times by (environment, level), and the lost runs."""
    times, losses = defaultdict(list), []
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if row["player"] != "bot":
                continue
            if row["outcome"] == "win":
                times[(row["environment"], int(row["level"]))].append(float(row["time_s"]))
            else:
                losses.append("%s level %s vehicle %s seed %s (%s): %s" % (
                    row["environment"], row["level"], row["vehicle"], row["seed"], row["form"], row["outcome"]))
    return times, losses


class FitError(Exception):
    pass


def fit(tank, robot, gap, tank_left, robot_left):
    """{level: limit} and {(environment, level): median margin}."""
    envs = sorted({e for e, _ in tank})
    levels = sorted({n for _, n in tank})
    unwon = ["%s level %d" % (e, n) for e in envs for n in levels if (e, n) not in tank]
    if unwon:
        raise FitError("no tank-form win on " + ", ".join(unwon) + ": the bot must win a level before it gets a time")
    limits, margins = {}, {}
    for n in reversed(levels):
        need = max(max(tank[(e, n)]) / (1 - tank_left) for e in envs)
        slowest_robot = [max(ts) for (e, m), ts in robot.items() if m == n]
        if slowest_robot:
            need = max(need, max(slowest_robot) / (1 - robot_left))
        if n + 1 in limits:
            room = min(1 - margins[(e, n + 1)] - gap for e in envs)
            if room <= 0:
                raise FitError("level %d leaves no room for a margin %g above level %d's" % (n, gap, n + 1))
            need = max(need, max(statistics.median(tank[(e, n)]) / (1 - margins[(e, n + 1)] - gap) for e in envs))
        limits[n] = 5 * math.ceil(need / 5)
        for e in envs:
            margins[(e, n)] = 1 - statistics.median(tank[(e, n)]) / limits[n]
    return limits, margins


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("tank")
    ap.add_argument("robot", nargs="?")
    ap.add_argument("--gap", type=float, default=0.01)
    ap.add_argument("--tank-left", type=float, default=0.17)
    ap.add_argument("--robot-left", type=float, default=0.08)
    a = ap.parse_args()
    try:
        tank, losses = read(a.tank)
        robot, robot_losses = read(a.robot) if a.robot else ({}, [])
    except (OSError, KeyError, ValueError) as e:
        print("fit_times: cannot read the results: %s" % e, file=sys.stderr)
        return 1
    if not tank:
        print("fit_times: %s has no tank-form wins" % a.tank, file=sys.stderr)
        return 1
    for loss in losses + robot_losses:
        print("left out, lost: " + loss)
    try:
        limits, margins = fit(tank, robot, a.gap, a.tank_left, a.robot_left)
    except FitError as e:
        print("fit_times: %s" % e, file=sys.stderr)
        return 1
    envs = sorted({e for e, _ in tank})
    for n in sorted(limits):
        print("level %d: %d s  " % (n, limits[n]) +
              "  ".join("%s %.1f %%" % (e, 100 * margins[(e, n)]) for e in envs))
    print("times: " + ", ".join(str(limits[n]) for n in sorted(limits)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
