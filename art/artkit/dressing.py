"""A dressed character as one drawing: the body and its layers stacked as the game stacks them.

Used by the pictures that show the character outside the dress-up screen (the main screen's
girl, the avatars) and by the thumbnails, so they are the same drawings the layers are made of.
"""

from . import figure as fig
from . import kit
from .makeup import TOOL_DRAWERS, front_hair
from .wardrobe import DRESS_DRAWERS

# z-order of each layer in the body, and the order the game adds them in (ties go to the later).
Z = {"shadow": -1, "white": -1, "M1": 0, "M2": -1, "M3": 0, "M4": 0, "M5": 0, "M6": 5, "M7": 3, "M8": 5,
     "FH": 5, "C1": 2, "C2": 3, "C3": 2, "C4": 1, "C5": 4, "C6": 4, "C7": 3, "C8": 2, "C9": 2, "C10": -5}
ARRIVAL = ["shadow", "white"] + [f"M{t}" for t in range(1, 9)] + ["FH"] + [f"C{c}" for c in range(1, 11)]

# What the character wears before anything is chosen.
START = {"M2": 0, "M4": 0, "M5": 0, "M6": 0, "C1": 0, "C4": 1}


def drawing(key, slot, pid):
    """The drawing of one layer in body pixels."""
    if key == "FH":
        return front_hair(slot, pid)
    kind, number = key[0], int(key[1:])
    return (TOOL_DRAWERS if kind == "M" else DRESS_DRAWERS)[number](slot, pid)


def look(**chosen):
    """The start look with the chosen layers: look(C2=3, C3=3, M6=7)."""
    worn = dict(START)
    worn.update(chosen)
    if "C2" in chosen or "C3" in chosen:
        worn.pop("C1", None)
        worn.setdefault("C2", 1)
        worn.setdefault("C3", 1)
    if "M6" in chosen and chosen["M6"]:
        worn["FH"] = chosen["M6"]
    return worn


def clipped(key, svg, pid):
    """A layer's drawing cut to its picture's edges, as the game shows it."""
    x, y, w, h = fig.layer_box(key)
    cid = f"{pid}c{key}"
    return (f'<defs><clipPath id="{cid}"><rect x="{kit.num(x)}" y="{kit.num(y)}" width="{kit.num(w)}" '
            f'height="{kit.num(h)}"/></clipPath></defs><g clip-path="url(#{cid})">{svg}</g>')


def compose(worn, pid, with_shadow=False):
    """The body and its worn layers in body pixels, in the game's stacking order."""
    keys = [k for k in ARRIVAL if k in worn]
    order = sorted(keys, key=lambda k: (Z[k], ARRIVAL.index(k)))
    behind = [k for k in order if Z[k] < 0]
    front = [k for k in order if Z[k] >= 0]
    out = []
    if with_shadow:
        x, y, w, h = fig.layer_box("shadow")
        out.append(kit.ellipse(x + w / 2, y + h / 2, w * 0.46, h * 0.36, "#2b1a33", opacity=0.2))
    for k in behind:
        out.append(clipped(k, drawing(k, worn[k], f"{pid}{k}"), pid))
    out.append(fig.body(pid + "b"))
    for k in front:
        out.append(clipped(k, drawing(k, worn[k], f"{pid}{k}"), pid))
    return "".join(out)


def framed(svg, box, w, h, pad=0.0):
    """A body-pixel drawing scaled and centred so the body box (x, y, bw, bh) fills w x h."""
    bx, by, bw, bh = box
    s = min((w - 2 * pad) / bw, (h - 2 * pad) / bh)
    tx = w / 2 - (bx + bw / 2) * s
    ty = h / 2 - (by + bh / 2) * s
    return kit.group(svg, transform=f"translate({kit.num(tx)} {kit.num(ty)}) scale({kit.num(s)})")
