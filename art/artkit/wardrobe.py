"""The wardrobe: every dress and makeup item, drawn in the body's pixels against its landmarks.

Each category and tool is a family: a few base shapes crossed with a palette, a pattern and a
length or size. `fine(k)` grows with the slot, so the slots that cost coins or a video get the
finer trims (lace, gold, gems, sparkles). Every function returns SVG in body pixels (y down);
`figure.in_layer` moves it into its picture, and the thumbnails draw the same function again.
"""

import math
import random

from . import kit
from .figure import L, along, chain_part, torso_at, tube
from .palette import P, light, mix, outline

# 15 colourways: (main, second) for slots 1..15.
COLOURWAYS = [
    (P.blush, P.white), (P.sky, P.white), (P.mint, P.white), (P.lemon, P.coral),
    (P.lilac, P.lavender), (P.coral, P.lemon), (P.ocean, P.sky), (P.rose, P.gold),
    (P.teal, P.mint), (P.violet, P.gold), (P.cherry, P.white), (P.peach, P.rose),
    (P.night, P.gold), (P.pink, P.white), (P.white, P.gold),
]


def fine(k):
    """How finely slot k is trimmed: 0 for the free slots, up to 3 for the last ones."""
    return 0 if k <= 4 else 1 if k <= 8 else 2 if k <= 12 else 3


def colours(k, shift=0):
    return COLOURWAYS[(k - 1 + shift) % len(COLOURWAYS)]


def rng(name):
    return random.Random(name)


# --- Filling shapes: one outline around a union of parts, a pattern, and a highlight ---

def _draw(shape, colour, extra):
    kind = shape[0]
    if kind == "path":
        stroke = f' stroke="{colour}" stroke-width="{kit.num(2 * extra)}" stroke-linejoin="round"' if extra else ""
        return f'<path d="{shape[1]}" fill="{colour}"{stroke}/>'
    if kind == "tube":
        return tube(shape[1], shape[2], colour, extra)
    if kind == "ellipse":
        _, cx, cy, rx, ry = shape
        return kit.ellipse(cx, cy, rx + extra, ry + extra, colour)
    raise ValueError(kind)


def pattern_def(pid, kind, colour, size=44):
    s = size
    motifs = {
        "dots": kit.circle(s / 4, s / 4, s * 0.12, colour) + kit.circle(3 * s / 4, 3 * s / 4, s * 0.12, colour),
        "stripes": kit.rect(0, 0, s * 0.35, s, colour),
        "checks": kit.rect(0, 0, s / 2, s / 2, colour, opacity=0.55) + kit.rect(s / 2, s / 2, s / 2, s / 2, colour, opacity=0.55),
        "stars": kit.polygon(kit.star_points(s / 2, s / 2, s * 0.26), colour),
        "hearts": kit.path(f"M{s / 2} {s * 0.72} C{s * 0.1} {s * 0.45} {s * 0.25} {s * 0.18} {s / 2} {s * 0.36} "
                           f"C{s * 0.75} {s * 0.18} {s * 0.9} {s * 0.45} {s / 2} {s * 0.72} Z", colour),
        "flowers": "".join(kit.circle(s / 2 + s * 0.16 * math.cos(a), s / 2 + s * 0.16 * math.sin(a), s * 0.1, colour)
                           for a in (0, 1.26, 2.51, 3.77, 5.03)) + kit.circle(s / 2, s / 2, s * 0.07, P.lemon),
    }
    turn = ' patternTransform="rotate(35)"' if kind == "stripes" else ""
    return (f'<defs><pattern id="{pid}" patternUnits="userSpaceOnUse" width="{s}" height="{s}"{turn}>'
            f"{motifs[kind]}</pattern></defs>")


def cloth(shapes, fill, pid, pattern=None, pcolour=None, lw=6, psize=44):
    """Shapes filled as one piece of cloth: a single outline, the fill, an optional pattern."""
    edge = outline(fill)
    parts = [_draw(s, edge, lw) for s in shapes] + [_draw(s, fill, 0) for s in shapes]
    if pattern:
        parts.append(pattern_def(pid, pattern, pcolour or light(fill, 0.6), psize))
        parts.append(f'<g opacity="0.85">' + "".join(_draw(s, f"url(#{pid})", 0) for s in shapes) + "</g>")
    return "".join(parts)


def line(d, colour, width=5, opacity=None):
    op = f' opacity="{kit.num(opacity)}"' if opacity is not None else ""
    return (f'<path d="{d}" stroke="{colour}" stroke-width="{kit.num(width)}" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"{op}/>')


def sparkles(box, count, name, colour=P.white):
    """Glints scattered in a box (x, y, w, h), placed by a seed of the item's name."""
    r = rng(name)
    x, y, w, h = box
    return "".join(kit.sparkle(x + r.random() * w, y + r.random() * h, 10 + r.random() * 12, colour, opacity=0.9)
                   for _ in range(count))


def scallops(points, r, colour):
    return "".join(kit.circle(px, py, r, colour, stroke=outline(colour, 0.25), width=2) for px, py in points)


def hem_points(y, x0, x1, n, sag=0.0):
    return [(x0 + (x1 - x0) * i / (n - 1), y + sag * math.sin(math.pi * i / (n - 1))) for i in range(n)]


def bow(cx, cy, size, fill):
    s = size
    edge = outline(fill)
    wing = lambda side: (f"M{cx} {cy} C{cx + side * s * 0.6} {cy - s * 0.6} {cx + side * s * 1.1} {cy - s * 0.4} "
                         f"{cx + side * s} {cy + s * 0.1} C{cx + side * s * 0.9} {cy + s * 0.5} {cx + side * s * 0.5} "
                         f"{cy + s * 0.4} {cx} {cy} Z")
    tails = (f"M{cx - s * 0.1} {cy} L{cx - s * 0.45} {cy + s * 0.95} L{cx - s * 0.2} {cy + s * 0.85} L{cx} {cy + s * 0.2} "
             f"L{cx + s * 0.2} {cy + s * 0.85} L{cx + s * 0.45} {cy + s * 0.95} L{cx + s * 0.1} {cy} Z")
    lw = max(3, s * 0.09)
    return (kit.path(tails, outline(fill, 0.15), stroke=edge, width=lw) + kit.path(wing(-1), fill, stroke=edge, width=lw)
            + kit.path(wing(1), fill, stroke=edge, width=lw) + kit.circle(cx, cy, s * 0.2, light(fill, 0.3), stroke=edge, width=lw))


def gem(cx, cy, r, fill):
    pts = [(cx, cy - r), (cx + r * 0.8, cy - r * 0.2), (cx + r * 0.5, cy + r), (cx - r * 0.5, cy + r), (cx - r * 0.8, cy - r * 0.2)]
    return kit.polygon(pts, fill, stroke=outline(fill, 0.4), width=max(2, r * 0.18)) + kit.ellipse(
        cx - r * 0.2, cy - r * 0.3, r * 0.3, r * 0.18, P.white, opacity=0.8)


def heart_path(cx, cy, s):
    return (f"M{cx} {cy + s * 0.8} C{cx - s * 1.3} {cy} {cx - s * 0.7} {cy - s * 0.95} {cx} {cy - s * 0.35} "
            f"C{cx + s * 0.7} {cy - s * 0.95} {cx + s * 1.3} {cy} {cx} {cy + s * 0.8} Z")


PATTERNS = [None, None, "dots", None, "stripes", "hearts", "checks", "flowers", "dots", "stars",
            "flowers", "hearts", "stars", "checks", "stars"]


# --- 1: dresses (one piece from the shoulders to the hem) ---

def _bodice_and_skirt(top, hem, hem_half, flare, straps, sleeves, waist_ease=8):
    """The outline of a dress: a fitted bodice from `top` to the waist, a skirt to `hem`."""
    bl, br = torso_at(top)
    wl, wr = torso_at(L.waist_y)
    hl, hr = torso_at(L.hip_y)
    cx = (L.leg_l[1][0] + L.leg_r[1][0]) / 2 + 8
    hem_l, hem_r = cx - hem_half, cx + hem_half
    e = waist_ease
    # A flared skirt pushes its control points out at the hips; a fitted one follows them.
    hip_out = 12 + flare * 120
    d = (f"M{bl - e} {top} Q{L.chest_x} {top - 26} {br + e} {top} "
         f"C{br + e + 4} {top + 80} {wr + e} {L.waist_y - 90} {wr + e} {L.waist_y} "
         f"C{hr + hip_out} {L.waist_y + 140 + flare * 60} {hem_r + flare * 30} {hem - 200} {hem_r} {hem} "
         f"Q{cx} {hem + 16} {hem_l} {hem} "
         f"C{hem_l - flare * 30} {hem - 200} {hl - hip_out} {L.waist_y + 140 + flare * 60} {wl - e} {L.waist_y} "
         f"C{wl - e} {L.waist_y - 90} {bl - e - 4} {top + 80} {bl - e} {top} Z")
    shapes = [("path", d)]
    if sleeves:
        for arm, length in ((L.arm_l, sleeves), (L.arm_r, sleeves)):
            pts, ws = chain_part(arm, L.arm_w, 0.0, length)
            shapes.append(("tube", pts, [w + 22 for w in ws]))
    return shapes, (hem_l, hem_r, cx)


DRESS_SHAPES = [
    # (name, hem y, hem half-width, flare, strapless?, sleeves share)
    ("aline", 1560, 270, 0.6, False, 0.0),
    ("sheath", 1700, 170, 0.0, True, 0.0),
    ("ball", 2280, 410, 1.6, True, 0.0),
    ("babydoll", 1330, 250, 0.9, False, 0.22),
    ("mermaid", 2280, 330, 0.3, False, 0.0),
]


def dress(k, pid):
    """Dress slot k; 0 is the plain start dress."""
    if k == 0:
        main, second, shape, pattern, f = mix(P.cream, P.lavender, 0.3), P.white, DRESS_SHAPES[0], None, 0
    else:
        main, second = colours(k)
        shape = DRESS_SHAPES[(k - 1) % 5]
        pattern, f = PATTERNS[k - 1], fine(k)
    name, hem, half, flare, strapless, sleeves = shape
    top = L.bust_y - 58 if strapless else L.bust_y - 70
    shapes, (hl, hr, cx) = _bodice_and_skirt(top, hem, half, flare, strapless, sleeves)
    parts = []
    if not strapless:
        for sx, tx in ((torso_at(top)[0] + 30, L.neck_x - 62), (torso_at(top)[1] - 30, L.neck_x + 62)):
            parts.append(line(f"M{sx} {top + 6} L{tx} {L.shoulder_y + 6}", outline(main), 20))
            parts.append(line(f"M{sx} {top + 6} L{tx} {L.shoulder_y + 6}", main, 10))
    if name == "mermaid":
        # The fitted mermaid line hugs the thighs and flares only below the knee.
        kl, kr = L.leg_l[1][0] - 70, L.leg_r[1][0] + 70
        wl, wr = torso_at(L.waist_y)
        d = (f"M{torso_at(top)[0] - 8} {top} Q{L.chest_x} {top - 26} {torso_at(top)[1] + 8} {top} "
             f"C{torso_at(top)[1] + 12} {top + 80} {wr + 8} {L.waist_y - 90} {wr + 8} {L.waist_y} "
             f"C{wr + 40} {L.hip_y - 80} {L.hip_r + 14} {L.hip_y} {kr} {L.knee_y - 60} "
             f"C{kr} {L.knee_y + 200} {hr} {hem - 160} {hr} {hem} Q{cx} {hem + 16} {hl} {hem} "
             f"C{hl} {hem - 160} {kl} {L.knee_y + 200} {kl} {L.knee_y - 60} "
             f"C{L.hip_l - 14} {L.hip_y} {wl - 40} {L.hip_y - 80} {wl - 8} {L.waist_y} "
             f"C{wl - 8} {L.waist_y - 90} {torso_at(top)[0] - 12} {top + 80} {torso_at(top)[0] - 8} {top} Z")
        shapes = [("path", d)]
    parts.append(cloth(shapes, main, pid + "p", pattern, light(second, 0.1) if pattern else None))
    # The waist seam, a lighter bodice and the skirt's folds.
    wl, wr = torso_at(L.waist_y)
    parts.append(line(f"M{wl - 6} {L.waist_y} Q{(wl + wr) / 2} {L.waist_y + 16} {wr + 6} {L.waist_y}", outline(main, 0.3), 5))
    for i in range(1, 4):
        x = hl + (hr - hl) * i / 4
        parts.append(line(f"M{(wl + wr) / 2 + (x - cx) * 0.3} {L.waist_y + 60} Q{x} {hem - 200} {x} {hem - 30}",
                          outline(main, 0.25), 5, 0.6))
    parts.append(line(f"M{torso_at(top)[0] + 14} {top + 14} Q{L.chest_x} {top - 8} {torso_at(top)[1] - 14} {top + 14}",
                      light(main, 0.6), 9, 0.8))
    if f >= 1:
        parts.append(scallops(hem_points(hem + 6, hl + 14, hr - 14, 9 + 2 * f, 26), 13 + f * 2, second))
    if f >= 2:
        parts.append(bow(wr - 30, L.waist_y - 4, 40 + f * 8, second if second != P.white else light(main, 0.5)))
    if f >= 3:
        parts.append(sparkles((hl + 40, L.waist_y + 100, hr - hl - 80, hem - L.waist_y - 180), 10, pid, P.white))
        parts.append(line(f"M{torso_at(top)[0]} {top + 4} Q{L.chest_x} {top - 22} {torso_at(top)[1]} {top + 4}", P.gold, 10))
    return "".join(parts)


# --- 2: tops ---

TOP_SHAPES = [
    # (name, hem y, sleeve share of the arm, puff?)
    ("tee", 930, 0.28, False), ("cami", 900, 0.0, False), ("puff", 880, 0.2, True),
    ("crop", 730, 0.25, False), ("sweater", 980, 0.97, False),
]


def top(k, pid):
    main, second = colours(k, 3)
    name, hem, sleeve, puff = TOP_SHAPES[(k - 1) % 5]
    f, pattern = fine(k), PATTERNS[(k + 4) % 15]
    neck = L.neck_base + (12 if name != "cami" else 120)
    nl, nr = L.neck_x - 52, L.neck_x + 52
    sl, sr = torso_at(L.shoulder_y)
    hl, hr = torso_at(hem)
    wl, wr = torso_at(L.waist_y)
    e = 10
    if name == "cami":
        cl, cr = torso_at(neck)
        bl, br = torso_at(L.bust_y)
        d = (f"M{cl - 4} {neck} Q{L.chest_x} {neck - 30} {cr + 4} {neck} "
             f"C{br + e + 4} {L.bust_y} {wr + e} {L.waist_y - 90} {wr + e} {L.waist_y} L{hr + e} {hem} "
             f"Q{L.chest_x + 10} {hem + 24} {hl - e} {hem} L{wl - e} {L.waist_y} "
             f"C{wl - e} {L.waist_y - 90} {bl - e - 4} {L.bust_y} {cl - 4} {neck} Z")
    else:
        d = (f"M{nl} {neck - 30} Q{L.neck_x} {neck + 30} {nr} {neck - 30} "
             f"C{nr + 50} {L.shoulder_y - 2} {sr - 10} {L.shoulder_y} {sr + 10} {L.shoulder_y + 20} "
             f"C{sr + 16} {L.bust_y - 60} {wr + e + 8} {L.waist_y - 120} {wr + e} {L.waist_y} "
             f"L{hr + e} {hem} Q{L.chest_x + 10} {hem + 24} {hl - e} {hem} L{wl - e} {L.waist_y} "
             f"C{wl - e - 8} {L.waist_y - 120} {sl - 16} {L.bust_y - 60} {sl - 10} {L.shoulder_y + 20} "
             f"C{sl + 10} {L.shoulder_y} {nl - 50} {L.shoulder_y - 2} {nl} {neck - 30} Z")
    shapes = [("path", d)]
    if sleeve:
        for arm in (L.arm_l, L.arm_r):
            pts, ws = chain_part(arm, L.arm_w, 0.0, sleeve)
            shapes.append(("tube", pts, [w + 20 for w in ws]))
            if puff:
                (px, py), _, _ = along(arm, 0.1)
                shapes.append(("ellipse", px, py, 64, 58))
    parts = [cloth(shapes, main, pid + "p", pattern, light(second, 0.2))]
    if name == "cami":
        for x0, x1 in ((cl + 24, L.neck_x - 70), (cr - 24, L.neck_x + 70)):
            parts.append(line(f"M{x0} {neck} L{x1} {L.shoulder_y + 2}", outline(main), 14))
            parts.append(line(f"M{x0} {neck} L{x1} {L.shoulder_y + 2}", main, 7))
    else:
        parts.append(line(f"M{nl} {neck - 30} Q{L.neck_x} {neck + 30} {nr} {neck - 30}", second, 10))
    parts.append(line(f"M{hl} {hem - 4} Q{L.chest_x + 10} {hem + 20} {hr} {hem - 4}", outline(main, 0.2), 6, 0.7))
    if sleeve and f >= 1:
        for arm in (L.arm_l, L.arm_r):
            (cx, cy), _, _ = along(arm, sleeve)
            parts.append(kit.circle(cx, cy, 26, second, stroke=outline(second), width=4))
    if f >= 2:
        for i in range(3):
            parts.append(kit.circle(L.chest_x + 6, neck + 50 + i * 70, 10, second, stroke=outline(second), width=3))
    if f >= 3:
        parts.append(bow(L.neck_x, neck + 10, 46, P.gold if main != P.gold else P.white))
        parts.append(sparkles((wl, L.bust_y, wr - wl, hem - L.bust_y - 40), 6, pid))
    return "".join(parts)


# --- 3: bottoms (skirts and trousers) ---

BOTTOM_SHAPES = [
    # (name, hem y, hem half-width)
    ("mini", 1250, 230), ("pleated", 1420, 270), ("trousers", 2260, 0), ("midi", 1900, 300),
    ("shorts", 1180, 0), ("maxi", 2270, 340), ("tutu", 1300, 290), ("jeans", 2230, 0),
]


def bottom(k, pid):
    main, second = colours(k, 6)
    name, hem, half = BOTTOM_SHAPES[(k - 1) % len(BOTTOM_SHAPES)]
    f, pattern = fine(k), PATTERNS[(k + 9) % 15]
    if name == "jeans":
        main, second = mix(P.ocean, P.sky, 0.3), P.sky
    top_y = L.waist_y - 12
    wl, wr = torso_at(L.waist_y)
    wl, wr = wl - 12, wr + 12
    hipl, hipr = L.hip_l - 14, L.hip_r + 14
    parts = []
    if name in ("trousers", "shorts", "jeans"):
        share = 0.98 if name != "shorts" else 0.22
        ease = 26 if name == "trousers" else 12
        shapes = [("path", f"M{wl} {top_y} L{wr} {top_y} C{wr + 10} {L.waist_y + 80} {hipr} {L.hip_y - 60} {hipr} {L.hip_y} "
                           f"L{L.leg_r[0][0] + 40} {L.crotch_y + 40} L{L.leg_l[0][0] - 40} {L.crotch_y + 40} L{hipl} {L.hip_y} "
                           f"C{hipl} {L.hip_y - 60} {wl - 10} {L.waist_y + 80} {wl} {top_y} Z")]
        for leg in (L.leg_l, L.leg_r):
            pts, ws = chain_part(leg, L.leg_w, 0.0, share)
            flare = 36 if name == "trousers" else 0
            shapes.append(("tube", pts, [w + ease + flare * i / (len(ws) - 1) for i, w in enumerate(ws)]))
        parts.append(cloth(shapes, main, pid + "p", pattern if name == "trousers" else None, light(second, 0.3)))
        parts.append(line(f"M{(wl + wr) / 2 + 4} {top_y + 40} L{(L.leg_l[0][0] + L.leg_r[0][0]) / 2 + 4} {L.crotch_y + 20}",
                          outline(main, 0.3), 5))
        if name == "jeans":
            parts.append(line(f"M{wl + 30} {top_y + 60} Q{wl + 80} {top_y + 120} {wl + 140} {top_y + 60}", P.gold, 4))
            parts.append(line(f"M{wr - 30} {top_y + 60} Q{wr - 80} {top_y + 120} {wr - 140} {top_y + 60}", P.gold, 4))
    else:
        cx = (L.leg_l[1][0] + L.leg_r[1][0]) / 2 + 8
        flare = 1.2 if name in ("tutu", "maxi") else 0.6
        d = (f"M{wl} {top_y} L{wr} {top_y} C{hipr + 40 * flare} {L.waist_y + 120} {cx + half + 20 * flare} {hem - 160} {cx + half} {hem} "
             f"Q{cx} {hem + 16} {cx - half} {hem} C{cx - half - 20 * flare} {hem - 160} {hipl - 40 * flare} {L.waist_y + 120} {wl} {top_y} Z")
        shapes = [("path", d)]
        if name == "tutu":
            # Layers of net: a second, wider and lighter skirt behind the first.
            parts.append(cloth([("path", d.replace(f"{cx + half} {hem}", f"{cx + half + 50} {hem + 30}")
                                 .replace(f"{cx - half} {hem}", f"{cx - half - 50} {hem + 30}"))], light(main, 0.4), pid + "n"))
        parts.append(cloth(shapes, main, pid + "p", pattern, light(second, 0.2)))
        for i in range(1, 6 if name == "pleated" else 4):
            n = 6 if name == "pleated" else 4
            x = cx - half + 2 * half * i / n
            parts.append(line(f"M{wl + (wr - wl) * i / n} {top_y + 40} L{x} {hem - 10}", outline(main, 0.25), 5, 0.6))
        if f >= 1:
            parts.append(scallops(hem_points(hem + 8, cx - half + 16, cx + half - 16, 8 + 2 * f, 18), 12 + f * 2, second))
        if f >= 3:
            parts.append(sparkles((cx - half + 30, top_y + 120, 2 * half - 60, hem - top_y - 180), 8, pid))
    # The waistband, with a buckle or a bow on the finer ones.
    parts.append(kit.rect(wl, top_y, wr - wl, 36, outline(main, 0.15), r=14, stroke=outline(main), width=5))
    if f >= 2:
        parts.append(bow(wr - 40, top_y + 18, 34 + 6 * f, second if second != P.white else P.rose))
    return "".join(parts)


# --- 4: shoes ---

SHOE_SHAPES = ["flats", "sneakers", "pumps", "boots", "sandals"]


def shoes(k, pid):
    main, second = colours(k, 9)
    if k == 1:
        main, second = mix(P.cream, P.stone, 0.35), P.white
    name = SHOE_SHAPES[(k - 1) % 5]
    f = fine(k)
    parts = []
    for (fx, fy), turn in ((L.foot_l, 14), (L.foot_r, -10)):
        g = []
        top = fy - (150 if name == "boots" else 40)
        d = (f"M{fx - 44} {top} L{fx + 44} {top} C{fx + 52} {fy + 10} {fx + 50} {fy + 70} {fx} {fy + 74} "
             f"C{fx - 50} {fy + 70} {fx - 52} {fy + 10} {fx - 44} {top} Z")
        if name == "sandals":
            g.append(kit.path(f"M{fx - 42} {fy + 36} Q{fx} {fy + 90} {fx + 42} {fy + 36} L{fx + 44} {fy + 50} "
                              f"Q{fx} {fy + 104} {fx - 44} {fy + 50} Z", outline(main, 0.2), stroke=outline(main), width=5))
            for yy in (fy - 20, fy + 14):
                g.append(line(f"M{fx - 42} {yy} Q{fx} {yy + 18} {fx + 42} {yy}", outline(main), 18))
                g.append(line(f"M{fx - 42} {yy} Q{fx} {yy + 18} {fx + 42} {yy}", main, 10))
            # The toe band.
            g.append(kit.path(f"M{fx - 46} {fy + 30} Q{fx} {fy + 56} {fx + 46} {fy + 30} L{fx + 40} {fy + 62} "
                              f"Q{fx} {fy + 90} {fx - 40} {fy + 62} Z", main, stroke=outline(main), width=5))
        else:
            g.append(cloth([("path", d)], main, f"{pid}{fx}"))
            sole = P.white if name == "sneakers" else outline(main, 0.3)
            g.append(kit.path(f"M{fx - 46} {fy + 46} Q{fx} {fy + 96} {fx + 46} {fy + 46} L{fx + 40} {fy + 60} "
                              f"Q{fx} {fy + 96} {fx - 40} {fy + 60} Z", sole, stroke=outline(sole), width=4))
            g.append(line(f"M{fx - 40} {top + 10} Q{fx} {top + 30} {fx + 40} {top + 10}", light(main, 0.5), 8, 0.8))
            if name == "sneakers":
                for i in range(3):
                    g.append(line(f"M{fx - 20} {fy - 10 + i * 18} L{fx + 20} {fy - 10 + i * 18}", second, 6))
            if name == "pumps":
                g.append(kit.circle(fx, top + 24, 10 + 3 * f, second, stroke=outline(second), width=3))
            if name == "boots":
                g.append(kit.rect(fx - 44, top, 88, 24, second, r=8, stroke=outline(second), width=4))
        if f >= 2:
            g.append(bow(fx, top + 18, 22 + 4 * f, second if second != P.white else P.rose))
        if f >= 3:
            g.append(gem(fx, top + 18, 12, P.sky))
        parts.append(kit.group("".join(g), transform=f"rotate({turn} {fx} {fy})"))
    return "".join(parts)


# --- 5: a treat or trinket held up in the raised hand ---

def _fingers(hand):
    """The fingers closed over whatever the hand holds, drawn again on top of it."""
    hx, hy = hand
    from .figure import SKIN, SKIN_EDGE
    return (kit.path(f"M{hx - 30} {hy - 6} Q{hx} {hy - 24} {hx + 30} {hy - 6} L{hx + 30} {hy + 16} Q{hx} {hy + 30} {hx - 30} {hy + 16} Z",
                     SKIN, stroke=SKIN_EDGE, width=6)
            + line(f"M{hx - 10} {hy - 14} L{hx - 10} {hy + 18}", SKIN_EDGE, 3)
            + line(f"M{hx + 10} {hy - 14} L{hx + 10} {hy + 18}", SKIN_EDGE, 3))


PROPS = ["icecream", "lollipop", "flower", "fan", "wand"]


def prop(k, pid):
    main, second = colours(k, 1)
    name = PROPS[(k - 1) % 5]
    f = fine(k)
    hx, hy = L.hand_l
    top = hy - 140
    parts = []
    if name == "icecream":
        parts.append(kit.polygon([(hx - 36, top + 70), (hx + 36, top + 70), (hx, hy + 10)], P.gold, stroke=outline(P.gold), width=5))
        parts.append(line(f"M{hx - 20} {top + 90} L{hx + 14} {top + 120} M{hx + 20} {top + 90} L{hx - 14} {top + 120}", outline(P.gold, 0.2), 4))
        for i in range(1 + min(f, 2)):
            parts.append(kit.circle(hx + (i % 2) * 8 - 4, top + 50 - i * 46, 42 - i * 4, [main, second, P.mint][i % 3],
                                    stroke=outline([main, second, P.mint][i % 3]), width=5))
        parts.append(kit.circle(hx + 6, top - 4 - 46 * min(f, 2), 12, P.cherry, stroke=outline(P.cherry), width=3))
    elif name == "lollipop":
        parts.append(kit.rect(hx - 6, top + 40, 12, 120, P.white, r=6, stroke=outline(P.stone), width=3))
        parts.append(kit.circle(hx, top + 10, 62, main, stroke=outline(main), width=6))
        for r in (44, 26):
            parts.append(kit.circle(hx, top + 10, r, "none", stroke=second, width=10))
    elif name == "flower":
        parts.append(line(f"M{hx} {hy} Q{hx - 10} {top + 60} {hx + 4} {top + 20}", P.grass, 10))
        parts.append(kit.ellipse(hx - 26, top + 80, 22, 10, P.leaf, stroke=outline(P.leaf), width=3))
        for i in range(5 + f):
            a = 2 * math.pi * i / (5 + f)
            parts.append(kit.circle(hx + 4 + 32 * math.cos(a), top + 10 + 32 * math.sin(a), 26, main, stroke=outline(main), width=4))
        parts.append(kit.circle(hx + 4, top + 10, 20, P.lemon, stroke=outline(P.lemon), width=4))
    elif name == "fan":
        ribs = []
        for i in range(9):
            a = math.pi * (1.1 + 0.8 * i / 8)
            ribs.append((hx + 130 * math.cos(a) + 40, hy + 130 * math.sin(a)))
        pts = [(hx + 10, hy - 4)] + ribs
        parts.append(kit.polygon(pts, main, stroke=outline(main), width=6))
        for x, y in ribs[1:-1]:
            parts.append(line(f"M{hx + 10} {hy - 4} L{x} {y}", outline(main, 0.25), 4))
        if f >= 1:
            parts.append(scallops(ribs, 10, second))
    else:
        parts.append(kit.rect(hx - 7, top + 30, 14, 130, P.gold, r=7, stroke=outline(P.gold), width=3))
        if k % 2:
            parts.append(kit.polygon(kit.star_points(hx, top, 58), main, stroke=outline(main), width=6))
        else:
            parts.append(kit.path(heart_path(hx, top + 6, 52), main, stroke=outline(main), width=6))
        parts.append(sparkles((hx - 70, top - 60, 140, 80), 2 + f, pid))
    if f >= 2:
        parts.append(bow(hx, hy - 46, 26 + 4 * f, second if second != P.white else P.rose))
    if f >= 3:
        parts.append(sparkles((hx - 90, top - 70, 180, 120), 4, pid + "s", P.lemon))
    parts.append(_fingers(L.hand_l))
    return "".join(parts)


# --- 6: a bag hung on the raised forearm ---

BAG_SHAPES = ["tote", "round", "heart", "box", "bucket"]


def bag(k, pid):
    main, second = colours(k, 4)
    name = BAG_SHAPES[(k - 1) % 5]
    f, pattern = fine(k), PATTERNS[(k + 1) % 15]
    (ax, ay), _, _ = along(L.arm_l[1:], 0.35)
    cx, cy = ax - 70, ay + 210
    parts = [line(f"M{ax - 6} {ay - 6} Q{cx - 120} {ay + 40} {cx - 60} {cy - 60} M{ax + 6} {ay} Q{cx + 40} {ay + 60} {cx + 60} {cy - 60}",
                  outline(second if second != P.white else main), 12)]
    if name == "tote":
        shape = ("path", f"M{cx - 95} {cy - 70} L{cx + 95} {cy - 70} L{cx + 110} {cy + 90} Q{cx} {cy + 110} {cx - 110} {cy + 90} Z")
    elif name == "round":
        shape = ("ellipse", cx, cy + 10, 100, 92)
    elif name == "heart":
        shape = ("path", heart_path(cx, cy + 10, 100))
    elif name == "box":
        shape = ("path", f"M{cx - 100} {cy - 60} L{cx + 100} {cy - 60} L{cx + 100} {cy + 80} Q{cx + 100} {cy + 96} {cx + 84} {cy + 96} "
                         f"L{cx - 84} {cy + 96} Q{cx - 100} {cy + 96} {cx - 100} {cy + 80} Z")
    else:
        shape = ("path", f"M{cx - 80} {cy - 80} L{cx + 80} {cy - 80} L{cx + 104} {cy + 96} L{cx - 104} {cy + 96} Z")
    parts.append(cloth([shape], main, pid + "p", pattern, light(second, 0.2), psize=36))
    parts.append(kit.path(f"M{cx - 96} {cy - 50} Q{cx} {cy + 20} {cx + 96} {cy - 50} L{cx + 96} {cy - 64} L{cx - 96} {cy - 64} Z",
                          outline(main, 0.1), opacity=0.6) if name in ("box", "tote") else "")
    parts.append(kit.circle(cx, cy - 6, 14, P.gold, stroke=outline(P.gold), width=4))
    if f >= 2:
        parts.append(bow(cx + 60, cy - 60, 26 + 5 * f, second if second != P.white else P.rose))
    if f >= 3:
        parts.append(gem(cx, cy + 40, 20, P.sky) + sparkles((cx - 90, cy - 60, 180, 140), 5, pid))
    return "".join(parts)


# --- 7: a bow or brooch pinned on the chest ---

def brooch(k, pid):
    main, second = colours(k, 7)
    f = fine(k)
    cx, cy = L.neck_x + 4, L.neck_base + 96
    kind = (k - 1) % 5
    size = 48 + 8 * ((k - 1) // 5)
    if kind == 0:
        return bow(cx, cy, size, main) + (gem(cx, cy, 12, second) if f else "")
    if kind == 1:
        petals = "".join(kit.circle(cx + 26 * math.cos(2 * math.pi * i / 6), cy + 26 * math.sin(2 * math.pi * i / 6), 22, main,
                                    stroke=outline(main), width=4) for i in range(6))
        return (kit.ellipse(cx - 40, cy + 30, 26, 12, P.leaf, stroke=outline(P.leaf), width=3) + petals
                + kit.circle(cx, cy, 18, second, stroke=outline(second), width=4) + (sparkles((cx - 50, cy - 50, 100, 100), f, pid)))
    if kind == 2:
        return (kit.path(f"M{cx - 22} {cy - 30} L{cx + 22} {cy - 30} L{cx + 34} {cy + 90} L{cx} {cy + 110} L{cx - 34} {cy + 90} Z",
                         main, stroke=outline(main), width=5)
                + kit.polygon([(cx - 26, cy - 40), (cx + 26, cy - 40), (cx + 16, cy - 12), (cx - 16, cy - 12)], outline(main, 0.15),
                              stroke=outline(main), width=5)
                + "".join(line(f"M{cx - 28} {cy + 10 + i * 30} L{cx + 28} {cy - 4 + i * 30}", second, 6) for i in range(1 + f)))
    if kind == 3:
        return kit.path(heart_path(cx, cy, size * 0.7), main, stroke=outline(main), width=5) + (
            gem(cx, cy - 2, 12 + 2 * f, second) if f else "")
    return (kit.polygon(kit.star_points(cx, cy, size * 0.8, 5, 0.5), main, stroke=outline(main), width=5)
            + kit.circle(cx, cy, 10 + 2 * f, second, stroke=outline(second), width=3))


# --- 8: belts and sashes at the waist ---

def belt(k, pid):
    main, second = colours(k, 10)
    f = fine(k)
    wl, wr = torso_at(L.waist_y)
    wl, wr = wl - 16, wr + 16
    kind = (k - 1) % 3
    hgt = (24, 44, 64)[kind]
    y = L.waist_y - hgt / 2
    d = f"M{wl} {y} Q{(wl + wr) / 2} {y + 14} {wr} {y} L{wr} {y + hgt} Q{(wl + wr) / 2} {y + hgt + 14} {wl} {y + hgt} Z"
    parts = [cloth([("path", d)], main, pid + "p", "stripes" if (k % 4 == 0) else None, light(second, 0.3), psize=28)]
    bx = (wl + wr) / 2 + 6
    if kind == 0:
        parts.append(kit.rect(bx - 24, y - 10, 48, hgt + 20, "none", r=8, stroke=P.gold, width=8))
    elif kind == 1:
        parts.append(kit.circle(bx, y + hgt / 2 + 6, 24, second, stroke=outline(second), width=5))
    else:
        parts.append(bow(wr - 44, y + hgt / 2 - 4, 34 + 3 * f, second if second != P.white else light(main, 0.4)))
    if f >= 1:
        parts.append("".join(kit.circle(wl + 26 + i * (wr - wl - 52) / (4 + 2 * f), y + hgt / 2 + 7, 5 + f, P.white, opacity=0.9)
                             for i in range(5 + 2 * f)))
    if f >= 3:
        parts.append(gem(bx, y + hgt / 2 + 4, 16, P.sky))
    return "".join(parts)


# --- 9: held in the lowered hand: parasols, balloons, bouquets, shopping bags ---

CARRY = ["parasol", "balloons", "bouquet", "shopper", "lantern"]


def carry(k, pid):
    main, second = colours(k, 12)
    name = CARRY[(k - 1) % 5]
    f = fine(k)
    hx, hy = L.hand_r
    parts = []
    if name == "parasol":
        cx, cy, rad = hx + 196, hy - 196, 176
        parts.append(line(f"M{hx - 6} {hy + 30} L{cx} {cy - rad + 8}", outline(P.stone), 10))
        d = f"M{cx - rad} {cy} Q{cx - rad + 10} {cy - rad} {cx} {cy - rad} Q{cx + rad - 10} {cy - rad} {cx + rad} {cy} "
        d += "".join(f"Q{cx + rad - 2 * rad * (i + 0.5) / 6:.1f} {cy + 36} {cx + rad - 2 * rad * (i + 1) / 6:.1f} {cy} " for i in range(6)) + "Z"
        parts.append(cloth([("path", d)], main, pid + "p", PATTERNS[k - 1], light(second, 0.2)))
        for i in range(1, 6):
            x = cx - rad + 2 * rad * i / 6
            parts.append(line(f"M{cx} {cy - rad + 4} Q{(x + cx) / 2} {cy - 60} {x} {cy + 6}", outline(main, 0.25), 4))
        parts.append(kit.circle(cx, cy - rad - 4, 12, P.gold, stroke=outline(P.gold), width=3))
        parts.append(line(f"M{hx - 6} {hy + 30} q-30 30 -10 50", outline(P.stone), 10))
        if f >= 1:
            parts.append(scallops([(cx - rad + 2 * rad * i / 6, cy + 14) for i in range(7)], 10 + 2 * f, second))
    elif name == "balloons":
        r = rng(pid)
        count = 1 + min(3, f + 1) if k > 1 else 1
        for i in range(count):
            bx, by = hx + 150 + (i - count / 2) * 96 + r.randint(-10, 10), hy - 260 - (i % 2) * 30
            colour = [main, second if second != P.white else P.sky, P.lemon, P.mint][i % 4]
            parts.append(line(f"M{hx} {hy} Q{bx - 30} {by + 200} {bx} {by + 96}", outline(P.stone), 3))
            if i == 0 and k % 2 == 0:
                parts.append(kit.path(heart_path(bx, by, 92), colour, stroke=outline(colour), width=6))
            else:
                parts.append(kit.ellipse(bx, by, 78, 94, colour, stroke=outline(colour), width=6))
            parts.append(kit.ellipse(bx - 26, by - 40, 16, 24, P.white, opacity=0.6))
            parts.append(kit.polygon([(bx - 10, by + 100), (bx + 10, by + 100), (bx, by + 88)], outline(colour)))
    elif name == "bouquet":
        cx, cy = hx + 40, hy - 120
        parts.append(kit.polygon([(hx - 20, hy + 40), (hx + 40, hy + 40), (cx + 110, cy - 20), (cx - 90, cy - 20)],
                                 second if second != P.white else P.candy, stroke=outline(P.blush), width=6))
        for i in range(7 + 2 * f):
            a = 2 * math.pi * i / (7 + 2 * f)
            fx, fy = cx + 70 * math.cos(a), cy - 60 + 50 * math.sin(a)
            colour = [main, P.white, P.lemon][i % 3]
            parts.append(kit.circle(fx, fy, 30, colour, stroke=outline(colour), width=4) + kit.circle(fx, fy, 10, P.gold))
        parts.append(bow(hx + 10, hy + 10, 36, main))
    elif name == "shopper":
        cx, cy = hx + 120, hy + 210
        parts.append(line(f"M{hx - 6} {hy + 10} L{cx - 70} {cy - 150} M{hx + 10} {hy + 10} L{cx + 70} {cy - 150}", outline(main), 10))
        parts.append(cloth([("path", f"M{cx - 120} {cy - 150} L{cx + 120} {cy - 150} L{cx + 130} {cy + 160} L{cx - 130} {cy + 160} Z")],
                           main, pid + "p", PATTERNS[k - 1], light(second, 0.2)))
        parts.append(kit.path(heart_path(cx, cy, 50), second if second != P.white else P.rose,
                              stroke=outline(second if second != P.white else P.rose), width=5))
    else:
        parts.append(line(f"M{hx} {hy + 20} L{hx + 60} {hy - 200}", P.gold, 10))
        cx, cy = hx + 90, hy + 40
        parts.append(line(f"M{hx + 60} {hy - 200} Q{hx + 110} {hy - 230} {cx} {cy - 110}", outline(P.stone), 5))
        parts.append(kit.ellipse(cx, cy, 90, 110, main, stroke=outline(main), width=6))
        parts.append(kit.ellipse(cx, cy, 56, 76, light(P.lemon, 0.3), opacity=0.8))
        parts.append(kit.rect(cx - 40, cy - 130, 80, 28, P.gold, r=8) + kit.rect(cx - 40, cy + 102, 80, 28, P.gold, r=8))
    if f >= 2 and name not in ("bouquet",):
        parts.append(bow(hx + 10, hy - 20, 22 + 5 * f, second if second != P.white else P.rose))
    if f >= 3:
        parts.append(sparkles((hx + 40, hy - 400, 340, 300), 8, pid + "s"))
    return "".join(parts)


# --- 10: behind the body: wings and capes ---

def back(k, pid):
    main, second = colours(k, 13)
    f = fine(k)
    cx, cy = L.chest_x + 8, L.bust_y - 40
    kind = (k - 1) % 3
    span = 300 + 30 * ((k - 1) // 3 % 3)
    parts = []
    if kind == 2:
        # A cape hanging from the shoulders.
        hem = 1500 + 60 * f
        d = (f"M{cx - 150} {L.shoulder_y - 10} Q{cx} {L.shoulder_y - 40} {cx + 150} {L.shoulder_y - 10} "
             f"C{cx + 260} {L.waist_y} {cx + 320} {hem - 300} {cx + 330} {hem} Q{cx} {hem + 60} {cx - 330} {hem} "
             f"C{cx - 320} {hem - 300} {cx - 260} {L.waist_y} {cx - 150} {L.shoulder_y - 10} Z")
        parts.append(cloth([("path", d)], main, pid + "p", PATTERNS[k - 1], light(second, 0.2)))
        if f >= 1:
            parts.append(scallops(hem_points(hem + 10, cx - 310, cx + 310, 10 + 2 * f, 30), 14, second))
        return "".join(parts)
    for side in (-1, 1):
        if kind == 0:
            # Butterfly wings: an upper and a lower lobe.
            up = (f"M{cx} {cy} C{cx + side * span * 0.4} {cy - 420} {cx + side * span * 1.3} {cy - 380} {cx + side * span * 1.15} {cy - 60} "
                  f"C{cx + side * span} {cy + 80} {cx + side * 160} {cy + 60} {cx} {cy + 40} Z")
            low = (f"M{cx} {cy + 20} C{cx + side * span * 0.9} {cy + 40} {cx + side * span} {cy + 420} {cx + side * span * 0.5} {cy + 440} "
                   f"C{cx + side * 160} {cy + 460} {cx + side * 60} {cy + 200} {cx} {cy + 40} Z")
            parts.append(cloth([("path", up), ("path", low)], main, f"{pid}{side}", PATTERNS[k - 1], light(second, 0.3), psize=60))
            parts.append(kit.ellipse(cx + side * span * 0.75, cy - 170, 60, 80, light(main, 0.5), opacity=0.7))
        else:
            # Feathered wings: rows of rounded feathers.
            for row in range(3):
                for i in range(5):
                    fx = cx + side * (120 + i * span / 5)
                    fy = cy - 200 + row * 130 + i * 40
                    parts.append(kit.ellipse(fx, fy, 60, 110 - row * 10, mix(main, P.white, 0.25 * row),
                                             stroke=outline(main, 0.3), width=5))
    if f >= 2:
        parts.append(sparkles((cx - span, cy - 380, 2 * span, 820), 6 + 2 * f, pid, light(second, 0.2)))
    return "".join(parts)


DRESS_DRAWERS = {1: dress, 2: top, 3: bottom, 4: shoes, 5: prop, 6: bag, 7: brooch, 8: belt, 9: carry, 10: back}
