"""The makeup tools: eyeshadow and blush, back hair, lashes, eye colour, lips, hairstyles and
their front strands, necklaces and earrings, drawn in body pixels on the face's landmarks."""

import math

from . import kit
from .figure import L, eye_shape, irises, lips as lip_shape
from .palette import P, light, mix, outline
from .wardrobe import bow, fine, gem, heart_path, line, sparkles

SHADOWS = [P.pink, P.lilac, P.sky, P.peach, P.mint, P.rose, P.violet, P.gold, P.teal, P.coral,
           P.ocean, P.cherry, P.night, P.lemon, P.lavender]
HAIR = [P.hair_brown, P.hair_black, P.hair_blonde, P.hair_red, P.pink, P.lilac, P.sky, P.mint,
        mix(P.hair_blonde, P.white, 0.5), P.violet, P.coral, P.teal, P.rose, P.night, P.lemon]
IRIS = [P.ocean, P.leaf, P.violet, P.teal, P.pink, P.gold, P.sky, P.rose, P.mint, P.cherry,
        P.lilac, P.coral, P.night, P.lemon, P.grass]
LIPS = [P.pink, P.coral, P.rose, P.cherry, P.peach, P.lilac, P.blush, P.violet, P.gold, P.teal,
        P.ocean, P.night, P.mint, P.sky, P.lemon]


def hair_colour(k):
    return HAIR[(k - 1) % 15] if k else P.hair_brown


# --- 1: eyeshadow on the lids, with blush on the cheeks ---

def eyeshadow(k, pid):
    colour = SHADOWS[k - 1]
    f = fine(k)
    parts = []
    for side in (-1, 1):
        cx = L.face_cx + side * L.eye_dx
        top = L.eye_y - L.eye_ry
        d = (f"M{cx - 36} {L.eye_y - 4} Q{cx - 34} {top - 26} {cx} {top - 30} Q{cx + 36} {top - 26} {cx + 40} {L.eye_y - 6} "
             f"Q{cx} {top - 8} {cx - 36} {L.eye_y - 4} Z")
        parts.append(kit.path(d, colour, opacity=0.75))
        if f >= 1:
            outer = cx + side * 36
            parts.append(line(f"M{outer} {L.eye_y - 4} l{side * 18} -16", P.ink, 6))
        if f >= 2:
            parts.append(kit.path(f"M{cx - 24} {top - 14} Q{cx} {top - 26} {cx + 24} {top - 14}", "none") +
                         line(f"M{cx - 24} {top - 14} Q{cx} {top - 24} {cx + 24} {top - 14}", light(colour, 0.5), 6, 0.9))
        parts.append(kit.ellipse(L.face_cx + side * L.cheek_dx, L.cheek_y, 28, 12, mix(colour, P.cheek, 0.55), opacity=0.55))
        if f >= 3:
            parts.append(sparkles((cx - 30, top - 34, 60, 20), 2, f"{pid}{side}"))
    return "".join(parts)


# --- 2: the hair behind the head ---

BACK_SHAPES = ["bob", "buns", "puffs", "wavy", "crown"]


def back_hair(k, pid):
    colour = P.hair_brown if k == 0 else hair_colour(k)
    shape = "bob" if k == 0 else BACK_SHAPES[(k - 1) % 5]
    f = fine(k)
    edge = outline(colour)
    cx, cy = L.face_cx, L.eye_y
    parts = []
    if k == 0:
        # The start look's back hair stays inside any hairstyle's outline, so it never shows a
        # second colour behind a hair colour the player picked.
        return kit.path(f"M{cx - 128} {cy + 60} C{cx - 150} {cy - 120} {cx - 110} {L.head_top - 20} {cx} {L.head_top - 18} "
                        f"C{cx + 110} {L.head_top - 20} {cx + 150} {cy - 120} {cx + 128} {cy + 60} Z", colour, stroke=edge, width=8)
    if shape in ("bob", "wavy"):
        w = 168 if shape == "bob" else 190
        bottom = 330 if shape == "bob" else 345
        d = (f"M{cx - w} {bottom} C{cx - w - 30} {cy - 120} {cx - 120} {L.head_top - 50} {cx} {L.head_top - 48} "
             f"C{cx + 120} {L.head_top - 50} {cx + w + 30} {cy - 120} {cx + w} {bottom} ")
        if shape == "wavy":
            d += "".join(f"Q{cx + w - (2 * w) * (i + 0.5) / 5:.1f} {bottom + 18} {cx + w - (2 * w) * (i + 1) / 5:.1f} {bottom} " for i in range(5))
        else:
            d += f"Q{cx} {bottom + 20} {cx - w} {bottom} "
        parts.append(kit.path(d + "Z", colour, stroke=edge, width=8))
    else:
        parts.append(kit.path(f"M{cx - 160} {300} C{cx - 190} {cy - 120} {cx - 120} {L.head_top - 40} {cx} {L.head_top - 38} "
                              f"C{cx + 120} {L.head_top - 40} {cx + 190} {cy - 120} {cx + 160} {300} Q{cx} {320} {cx - 160} {300} Z",
                              colour, stroke=edge, width=8))
        if shape == "buns":
            for side in (-1, 1):
                parts.append(kit.circle(cx + side * 130, L.head_top - 30, 66, colour, stroke=edge, width=8))
                parts.append(line(f"M{cx + side * 100} {L.head_top - 60} q{side * 30} 20 {side * 50} 50", light(colour, 0.3), 6))
        elif shape == "puffs":
            for side in (-1, 1):
                parts.append(kit.circle(cx + side * 175, cy + 40, 58, colour, stroke=edge, width=8))
                parts.append(kit.circle(cx + side * 160, cy + 110, 50, colour, stroke=edge, width=8))
        else:
            parts.append(kit.circle(cx, L.head_top - 90, 62, colour, stroke=edge, width=8))
    parts.append(line(f"M{cx - 100} {L.head_top - 10} Q{cx} {L.head_top - 44} {cx + 100} {L.head_top - 10}", light(colour, 0.35), 10, 0.7))
    if f >= 2:
        parts.append(bow(cx, L.head_top - 100 if shape != "crown" else L.head_top - 170, 34 + 6 * f, P.rose if colour != P.rose else P.white))
    if f >= 3:
        parts.append(sparkles((cx - 180, L.head_top - 120, 360, 200), 6, pid))
    return "".join(parts)


# --- 3: lashes ---

def lashes(k, pid):
    colour = [P.ink, P.ink, mix(P.hair_brown, P.ink, 0.4), P.violet, P.ocean][(k - 1) % 5]
    f = fine(k)
    count = 3 + (k - 1) % 3 + f
    length = 18 + 4 * ((k - 1) % 4)
    parts = []
    for side in (-1, 1):
        cx = L.face_cx + side * L.eye_dx
        y = L.eye_y - 4
        parts.append(line(f"M{cx - 34} {y} Q{cx} {y - L.eye_ry - 14} {cx + 34} {y}", colour, 9))
        for i in range(count):
            t = 0.35 + 0.65 * i / max(1, count - 1)
            ax = cx - side * 34 + side * 68 * t
            ay = y - (L.eye_ry + 8) * math.sin(math.pi * t) * 0.75
            parts.append(line(f"M{ax} {ay} l{side * length * 0.6} {-length}", colour, 5))
        if f >= 2:
            parts.append(line(f"M{cx + side * 34} {y} l{side * 26} -14", colour, 7))
        if f >= 3:
            parts.append(gem(cx + side * 44, y - 26, 7, P.sky))
    return "".join(parts)


# --- 4: eye colour ---

def eyes(k, pid):
    colour = P.iris_brown if k == 0 else IRIS[k - 1]
    f = fine(k)
    return irises(pid, colour, ring=light(colour, 0.5) if f >= 1 else None, star=f >= 3)


# --- 5: lips ---

def lips(k, pid):
    if k == 0:
        return lip_shape(mix(P.blush, P.rose, 0.25), gloss=False)
    colour = LIPS[k - 1]
    f = fine(k)
    shape = ["smile", "pout", "heart"][(k - 1) % 3]
    out = lip_shape(colour, gloss=f >= 1, shape=shape)
    if f >= 3:
        out += kit.sparkle(L.face_cx + 18, L.mouth_y - 6, 9, P.white)
    return out


# --- 6: hairstyles, and the front strands and ornaments of the front-hair layer ---

HAIR_SHAPES = ["bob", "long", "twintails", "wavy", "ponytail"]


def _face_window():
    """The part of the head the hair leaves open: the face below a fringe line."""
    cx = L.face_cx
    return (f"M{cx - L.face_rx + 14} {L.eye_y + 160} L{cx - L.face_rx + 8} {L.brow_y + 2} "
            f"Q{cx - 60} {L.brow_y - 14} {cx} {L.brow_y - 6} Q{cx + 60} {L.brow_y - 14} {cx + L.face_rx - 8} {L.brow_y + 2} "
            f"L{cx + L.face_rx - 14} {L.eye_y + 160} L{cx + L.face_rx - 40} {L.chin_y + 40} L{cx - L.face_rx + 40} {L.chin_y + 40} Z")


def hairstyle(k, pid):
    colour = hair_colour(k)
    shape = "bob" if k == 0 else HAIR_SHAPES[(k - 1) % 5]
    f = fine(k)
    edge = outline(colour)
    cx = L.face_cx
    top = L.head_top - 22
    side = L.face_rx + 34
    if shape == "bob":
        bottom = L.chin_y + 20
    elif shape in ("long", "wavy"):
        bottom = 640
    else:
        bottom = L.chin_y - 10
    inner = L.face_rx - 4
    d = (f"M{cx - side} {bottom} C{cx - side - 20} {L.eye_y - 60} {cx - 150} {top} {cx} {top} "
         f"C{cx + 150} {top} {cx + side + 20} {L.eye_y - 60} {cx + side} {bottom} ")
    if shape == "wavy":
        d += f"Q{cx + side + 30} {bottom + 30} {cx + side - 40} {bottom + 10} "
    d += (f"L{cx + inner} {bottom} L{cx + inner} {L.brow_y + 10} Q{cx + 60} {L.brow_y - 14} {cx} {L.brow_y - 6} "
          f"Q{cx - 60} {L.brow_y - 14} {cx - inner} {L.brow_y + 10} L{cx - inner} {bottom} Z")
    parts = [kit.path(d, colour, stroke=edge, width=8)]
    if shape in ("long", "wavy"):
        # Long locks fall in front of the shoulders to the chest.
        for s in (-1, 1):
            x0 = cx + s * (L.face_rx + 6)
            d = (f"M{x0 - s * 24} {L.eye_y + 40} C{x0 + s * 60} {L.chin_y} {x0 + s * 80} {460} {x0 + s * 40} {bottom + 20} "
                 f"L{x0 + s * 4} {bottom - 20} C{x0 + s * 10} {440} {x0 - s * 10} {L.chin_y + 20} {x0 - s * 24} {L.eye_y + 40} Z")
            parts.append(kit.path(d, colour, stroke=edge, width=7))
    if shape == "twintails":
        for s in (-1, 1):
            bx, by = cx + s * (L.face_rx + 40), L.eye_y - 20
            parts.append(kit.path(f"M{bx} {by} C{bx + s * 150} {by + 40} {bx + s * 140} {by + 340} {bx + s * 60} {by + 500} "
                                  f"C{bx + s * 50} {by + 360} {bx - s * 10} {by + 160} {bx} {by} Z", colour, stroke=edge, width=7))
            parts.append(kit.circle(bx, by, 20, P.rose if colour != P.rose else P.white, stroke=outline(P.rose), width=4))
    if shape == "ponytail":
        bx, by = cx + L.face_rx + 10, L.head_top + 40
        parts.append(kit.path(f"M{bx} {by} C{bx + 180} {by - 60} {bx + 200} {by + 260} {bx + 80} {by + 440} "
                              f"C{bx + 90} {by + 240} {bx + 40} {by + 120} {bx - 10} {by + 60} Z", colour, stroke=edge, width=7))
    # The fringe: locks over the forehead, ending above the brows.
    fringe = f"M{cx - L.face_rx - 4} {L.brow_y + 20} "
    n = 5
    for i in range(n):
        x0 = cx - L.face_rx + 2 * L.face_rx * i / n
        x1 = cx - L.face_rx + 2 * L.face_rx * (i + 1) / n
        fringe += f"Q{(x0 + x1) / 2} {L.brow_y - 34} {x1} {L.brow_y + (6 if i < n - 1 else 20)} "
    fringe += f"L{cx + L.face_rx} {L.head_top + 30} Q{cx} {L.head_top - 10} {cx - L.face_rx} {L.head_top + 30} Z"
    parts.append(kit.path(fringe, colour, stroke=edge, width=7))
    parts.append(line(f"M{cx - 110} {L.head_top + 30} Q{cx - 40} {L.head_top - 6} {cx + 40} {L.head_top + 6}", light(colour, 0.4), 12, 0.8))
    if f >= 3:
        parts.append(sparkles((cx - side, top + 10, 2 * side, L.brow_y - top - 50), 5, pid))
    return "".join(parts)


def front_hair(k, pid):
    """The hairstyle's front ornament: clips, flowers, bows and a tiara for the finest."""
    colour = hair_colour(k)
    f = fine(k)
    cx = L.face_cx
    accent = [P.rose, P.lemon, P.sky, P.mint, P.white][(k - 1) % 5]
    parts = [line(f"M{cx + 30} {L.brow_y - 20} Q{cx + 70} {L.brow_y - 60} {cx + 100} {L.brow_y - 30}", light(colour, 0.45), 8, 0.8)]
    x, y = cx + L.face_rx - 20, L.brow_y - 40
    if f == 0:
        parts.append(kit.rect(x - 30, y - 8, 60, 16, accent, r=8, stroke=outline(accent), width=4))
    elif f == 1:
        parts += [kit.circle(x + 22 * math.cos(a), y + 22 * math.sin(a), 17, accent, stroke=outline(accent), width=3)
                  for a in (0, 1.26, 2.51, 3.77, 5.03)]
        parts.append(kit.circle(x, y, 12, P.lemon))
    elif f == 2:
        parts.append(bow(x, y, 44, accent if accent != P.white else P.pink))
    else:
        # A small crown set on the crown of the head.
        bx, by = cx + 40, L.head_top - 18
        pts = [(bx - 70, by + 30), (bx - 76, by - 40), (bx - 36, by - 6), (bx, by - 56), (bx + 36, by - 6),
               (bx + 76, by - 40), (bx + 70, by + 30)]
        parts.append(kit.polygon(pts, P.gold, stroke=outline(P.gold), width=6))
        parts.append(gem(bx, by + 6, 14, accent if accent != P.white else P.sky))
    return "".join(parts)


# --- 7: necklaces ---

def necklace(k, pid):
    f = fine(k)
    kind = (k - 1) % 5
    cx = L.neck_x
    colour = [P.rose, P.gold, P.white, P.violet, P.teal][(k - 1) % 5] if kind else SHADOWS[k - 1]
    parts = []
    if kind == 0:
        y = L.chin_y + 42
        parts.append(line(f"M{cx - L.neck_half - 4} {y} Q{cx} {y + 14} {cx + L.neck_half + 4} {y}", outline(colour), 22))
        parts.append(line(f"M{cx - L.neck_half - 4} {y} Q{cx} {y + 14} {cx + L.neck_half + 4} {y}", colour, 14))
        parts.append(gem(cx, y + 20, 10 + 2 * f, P.sky) if f else kit.circle(cx, y + 16, 8, P.gold))
    else:
        drop = 80 + 20 * kind
        d = f"M{cx - L.neck_half - 6} {L.neck_base - 40} Q{cx} {L.neck_base + drop - 40} {cx + L.neck_half + 6} {L.neck_base - 40}"
        if kind == 2:
            for i in range(13):
                t = i / 12
                x = (1 - t) ** 2 * (cx - 40) + 2 * (1 - t) * t * cx + t * t * (cx + 40)
                y = (1 - t) ** 2 * (L.neck_base - 40) + 2 * (1 - t) * t * (L.neck_base + drop - 40) + t * t * (L.neck_base - 40)
                parts.append(kit.circle(x, y, 9, P.white, stroke=outline(P.stone, 0.2), width=2))
        else:
            parts.append(line(d, outline(P.gold, 0.1), 6))
        py = L.neck_base + drop / 2 - 22
        if kind == 1:
            parts.append(kit.path(heart_path(cx, py + 10, 20 + 3 * f), P.rose, stroke=outline(P.rose), width=4))
        elif kind == 3:
            parts.append(kit.polygon(kit.star_points(cx, py + 12, 22 + 3 * f), P.lemon, stroke=outline(P.gold), width=4))
        elif kind == 4:
            parts.append(gem(cx, py + 12, 18 + 3 * f, colour))
    if f >= 2 and kind:
        parts.append(line(f"M{cx - L.neck_half - 10} {L.neck_base - 30} Q{cx} {L.neck_base + 90} {cx + L.neck_half + 10} {L.neck_base - 30}",
                          P.gold, 4))
    if f >= 3:
        parts.append(sparkles((cx - 60, L.neck_base - 30, 120, 90), 3, pid))
    return "".join(parts)


# --- 8: earrings ---

def earrings(k, pid):
    f = fine(k)
    kind = (k - 1) % 5
    colour = [P.gold, P.sky, P.rose, P.white, P.mint][((k - 1) // 5 + kind) % 5]
    parts = []
    for s in (-1, 1):
        x, y = L.face_cx + s * (L.ear_dx + 4), L.ear_y + 24
        if kind == 0:
            parts.append(kit.circle(x, y, 11 + 2 * f, colour, stroke=outline(colour), width=3))
        elif kind == 1:
            parts.append(kit.circle(x, y + 34, 32 + 4 * f, "none", stroke=outline(P.gold), width=11))
            parts.append(kit.circle(x, y + 34, 32 + 4 * f, "none", stroke=P.gold, width=6))
        elif kind == 2:
            parts.append(line(f"M{x} {y} L{x} {y + 40}", P.gold, 4))
            parts.append(kit.path(heart_path(x, y + 58, 20 + 3 * f), colour, stroke=outline(colour), width=4))
        elif kind == 3:
            for i in range(3 + f):
                parts.append(kit.circle(x, y + i * 20, 8, P.white, stroke=outline(P.stone, 0.2), width=2))
        else:
            parts.append(line(f"M{x} {y} L{x} {y + 30}", P.gold, 4))
            parts.append(kit.polygon(kit.star_points(x, y + 52, 24 + 3 * f), colour, stroke=outline(colour), width=4))
        if f >= 2:
            parts.append(gem(x, y, 9, P.sky))
        if f >= 3:
            parts.append(kit.sparkle(x + s * 24, y + 40, 12, P.white))
    return "".join(parts)


TOOL_DRAWERS = {1: eyeshadow, 2: back_hair, 3: lashes, 4: eyes, 5: lips, 6: hairstyle, 7: necklace, 8: earrings}
