"""Building blocks of the battle's scene files: objects, components, interface widgets, output."""

import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


# ---- numbers and colours

def r(x):
    """Rounds for the files: 3 decimals, and no "-0"."""
    v = round(float(x), 3)
    if v == 0:
        return 0
    if v == int(v):
        return int(v)
    return v


def vec(v):
    return [r(c) for c in v]


def grey(g, a=None):
    return [g, g, g] if a is None else [g, g, g, a]


def shade(c, k):
    """A colour darker (k < 1) or lighter (k > 1), kept within 0..1."""
    out = [min(1.0, max(0.0, c[i] * k)) for i in range(3)]
    return vec(out + ([c[3]] if len(c) > 3 else []))


# ---- objects and components

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        o["position"] = vec(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        o["rotation"] = vec(rot)
    if scale is not None and any(abs(c - 1) > 1e-9 for c in scale):
        o["scale"] = vec(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(name, template, pos=None, rot=None, scale=None, overrides=None, active=True, tag=None,
         comps=None, children=None):
    o = {"name": name, "template": template}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = vec(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        o["rotation"] = vec(rot)
    if scale is not None and any(abs(c - 1) > 1e-9 for c in scale):
        o["scale"] = vec(scale)
    if overrides:
        o["overrides"] = overrides
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    for k, v in fields.items():
        if v is None:
            continue
        if isinstance(v, tuple):
            v = list(v)
        c[k] = v
    return c


def mesh(shape, size, color, **extra):
    return comp("MeshRenderer", shape=shape, size=vec(size), color=vec(color), **extra)


def limb(name, at, parts, swing):
    """A limb that swings about `at` (a hip): `parts`, placed in the model's frame, are moved
    under a pivot object there, which carries the LimbSwing component `swing`."""
    kids = []
    for p in parts:
        q = dict(p)
        pos = q.get("position", [0, 0, 0])
        moved = [pos[i] - at[i] for i in range(3)]
        if any(abs(c) > 1e-9 for c in moved):
            q["position"] = vec(moved)
        else:
            q.pop("position", None)
        kids.append(q)
    return obj(name, at, comps=[swing], children=kids)


def part(name, shape, size, color, pos=None, rot=None, children=None, comps=None, active=True):
    """A visible piece of a model: one primitive at a pose."""
    cs = [mesh(shape, size, color)] + (comps or [])
    return obj(name, pos, rot, None, cs, children, active)


def box_collider(size, center=(0, 0, 0), trigger=False, friction=None):
    return comp("BoxCollider", size=vec(size),
                center=vec(center) if any(center) else None,
                isTrigger=True if trigger else None, friction=friction)


def solid_box(name, pos, size, color, rot=None, children=None):
    """A box that is seen and collided with (scenery)."""
    return obj(name, pos, rot, None, [mesh("Box", size, color), box_collider(size)], children)


def track_colliders(width, length, track_x, radius, hull_top):
    """A tank rides on its tracks: a capsule along each, under a hull box lifted off the ground.
    A box's edges would catch on the edges between the terrain grid's cells."""
    hull_bottom = radius * 1.4
    return [
        box_collider((width, hull_top - hull_bottom, length), (0, (hull_top + hull_bottom) / 2, 0)),
        comp("CapsuleCollider", center=vec((-track_x, radius, 0)), radius=radius, height=length, direction=2),
        comp("CapsuleCollider", center=vec((track_x, radius, 0)), radius=radius, height=length, direction=2),
    ]


def segment_rotation(p0, p1):
    """Euler angles that turn the +Y axis of a shape from p0 toward p1."""
    d = [p1[i] - p0[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    if length < 1e-9:
        return [0, 0, 0], 0
    dy = d[1] / length
    x = math.degrees(math.acos(max(-1.0, min(1.0, dy))))
    y = math.degrees(math.atan2(d[0], d[2])) if abs(dy) < 0.99999 else 0
    return [x, y, 0], length


def segment(name, p0, p1, thickness, color, shape="Box"):
    """A strut, leg or pipe from p0 to p1: a box or cylinder along +Y, turned onto the line."""
    rot, length = segment_rotation(p0, p1)
    mid = [(p0[i] + p1[i]) / 2 for i in range(3)]
    if shape == "Box":
        size = (thickness[0], length, thickness[1]) if isinstance(thickness, (list, tuple)) else (
            thickness, length, thickness)
    else:
        size = (thickness, length, thickness)
    return part(name, shape, size, color, mid, rot)


def audio(clip=None, loop=None, play=None, volume=None, pitch=None, music=None):
    """`music`: the player's music volume applies to it rather than the effects volume."""
    return comp("AudioSource", clip=("audio/" + clip) if clip else None, loop=loop,
                playOnActivate=play, volume=volume, pitch=pitch, music=music)


def clip(name):
    return "audio/" + name


# ---- interface

def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    amin = (anchor[0], anchor[1], 0)
    amax = (anchor_max[0], anchor_max[1], 0) if anchor_max else amin
    return comp("UiRect", anchorMin=vec(amin), anchorMax=vec(amax),
                pivot=vec((pivot[0], pivot[1], 0)), size=vec((size[0], size[1], 0)))


def ui(name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), comps=None, children=None,
       active=True, pivot=(0.5, 0.5)):
    cs = [rect(anchor, size, pivot)] + (comps or [])
    return obj(name, (pos[0], pos[1], 0), None, None, cs, children, active)


def ui_stretch(name, comps=None, children=None, active=True, inset=0):
    cs = [rect((0, 0), (-2 * inset, -2 * inset), (0.5, 0.5), (1, 1))] + (comps or [])
    return obj(name, None, None, None, cs, children, active)


def image(color, **extra):
    return comp("Image", color=vec(color), **extra)


def text(value, size=24, color=(1, 1, 1, 1), align=None):
    return comp("Text", text=value, fontSize=size, color=vec(color), alignment=align)


def label(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(200, 40), font=24, color=(1, 1, 1, 1),
          align=None, active=True):
    return ui(name, anchor, pos, size, [text(value, font, color, align)], active=active)


def binding(target, call, arg=None):
    b = {"target": target, "call": call}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, caption, on_press, anchor=(0.5, 0.5), pos=(0, 0), size=(180, 60),
           color=(0.16, 0.2, 0.24, 0.9), font=24, text_color=(1, 1, 1, 1), extra=None,
           children=None, active=True, image_extra=None, on_release=None):
    """A pressable rectangle with its caption; `on_press` is one binding or a list. With
    `on_release` (one or a list) it is a hold control: released when the finger lets go."""
    presses = on_press if isinstance(on_press, list) else [on_press]
    releases = None if on_release is None else (on_release if isinstance(on_release, list) else [on_release])
    cs = [image(color, **(image_extra or {})), comp("Button", onPress=presses, onRelease=releases)]
    if caption:
        cs.append(text(caption, font, text_color))
    return ui(name, anchor, pos, size, cs + (extra or []), children, active)


# ---- output

def _inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def _scalar_list(v):
    return isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)


def dump(v, indent=0):
    """JSON that stays readable: short lists and small objects on one line."""
    pad = "  " * indent
    if isinstance(v, dict):
        flat = _inline(v)
        if len(flat) + len(pad) <= 110 and all(
                not isinstance(x, (dict, list)) or _scalar_list(x) or (isinstance(x, dict) and len(_inline(x)) < 60)
                for x in v.values()):
            return flat
        items = [pad + "  " + json.dumps(k) + ": " + dump(x, indent + 1).lstrip() for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        flat = _inline(v)
        if _scalar_list(v) and len(flat) + len(pad) <= 110:
            return flat
        if all(isinstance(x, (int, float)) for x in v):
            # Long lists of numbers (height grids) wrap at a fixed width.
            lines, line = [], []
            for x in v:
                line.append(json.dumps(x))
                if len(line) == 16:
                    lines.append(", ".join(line))
                    line = []
            if line:
                lines.append(", ".join(line))
            return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"
        items = [pad + "  " + dump(x, indent + 1).lstrip() for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return _inline(v)


HEADER = "// Made by scripts/make_gameplay_scene.py: change the script and run it again.\n"


def write(path, value, header=True):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        if header:
            f.write(HEADER)
        f.write(dump(value))
        f.write("\n")
    return full


def write_plain(path, value):
    """Media files (materials, animation graphs) are plain JSON: their readers take no comments."""
    return write(path, value, header=False)
