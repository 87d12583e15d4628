"""The character's canvas: where each layer sits on the body, and the body's landmarks.

Every layer of the dress-up character is its own picture, placed by the game with its centre at a
fixed point of the body picture "MD_Body.png" (1024 x 2400). The points are read from the game's
own table (gameplay/DressUpLayout.h); the sizes come from the catalog. A garment is drawn in the body's own
pixels (x to the right, y down from the body's top edge) against the landmarks, and `in_layer`
moves the drawing into its picture, so that stacked by the game nothing floats off the body.
"""

import re
from pathlib import Path

from . import kit
from .palette import P, light, mix, outline

BODY_W, BODY_H = 1024, 2400

# The game's table of where each layer's centre sits on the body (y up from its bottom edge),
# read from the code that places them, so the drawings cannot drift from it.
_LAYOUT = Path(__file__).resolve().parents[2] / "gameplay" / "DressUpLayout.h"


def _points(text, name):
    body = re.search(name + r"\{\{(.*?)\}\};", text, re.S)
    if not body:
        raise ValueError(f"{_LAYOUT}: no table {name}")
    return [tuple(int(v) for v in pair) for pair in re.findall(r"\{(-?\d+), (-?\d+)\}", body.group(1))]


def _point(text, name):
    found = re.search(name + r"\{(-?\d+), (-?\d+)\};", text)
    if not found:
        raise ValueError(f"{_LAYOUT}: no point {name}")
    return int(found.group(1)), int(found.group(2))


def _centres():
    text = _LAYOUT.read_text()
    makeup, dress = _points(text, "kMakeupLayerPoints"), _points(text, "kDressLayerPoints")
    if len(makeup) != 8 or len(dress) != 10:
        raise ValueError(f"{_LAYOUT}: expected 8 makeup and 10 dress points")
    return {**{f"M{t}": p for t, p in enumerate(makeup, 1)}, **{f"C{c}": p for c, p in enumerate(dress, 1)},
            "FH": _point(text, "kFrontHairPoint"), "shadow": _point(text, "kShadowPoint"),
            "white": _point(text, "kWhitePartPoint")}


_CENTRES = _centres()
# The picture whose catalog size each layer has.
_SIZED_BY = {
    **{f"M{t}": f"MP_UseItmes_{t}_1.png" for t in range(1, 9)},
    **{f"C{c}": f"DP_UseItmes_{c}_1.png" for c in range(1, 11)},
    "FH": "MP_UseHair_Front_1.png", "shadow": "DP_Char_Shadow.png", "white": "MD_WhitePart.png",
}
# The shadow is drawn at twice its size.
_SCALE = {"shadow": 2.0}

_CATALOG = Path(__file__).resolve().parents[2] / "assets" / "catalog.txt"


def _catalog_sizes():
    sizes = {}
    for raw in _CATALOG.read_text().splitlines():
        line = raw.strip()
        if line and not line.startswith("#"):
            name, w, h = line.rsplit(None, 2)
            sizes[name] = (int(w), int(h))
    return sizes


SIZES = _catalog_sizes()


def layer_box(key):
    """(left, top, width, height) of a layer's picture in body pixels, y down."""
    w, h = SIZES[_SIZED_BY[key]]
    s = _SCALE.get(key, 1.0)
    cx, cy = _CENTRES[key]
    return cx - w * s / 2, BODY_H - cy - h * s / 2, w * s, h * s


def in_layer(key, body_svg):
    """A drawing made in body pixels, moved into the picture of layer `key`."""
    left, top, _, _ = layer_box(key)
    s = _SCALE.get(key, 1.0)
    return kit.group(body_svg, transform=f"scale({kit.num(1 / s)}) translate({kit.num(-left)} {kit.num(-top)})")


def body_to_layer(key):
    """The SVG transform that puts a layer's picture back onto the body (for compositions)."""
    left, top, _, _ = layer_box(key)
    s = _SCALE.get(key, 1.0)
    return f"translate({kit.num(left)} {kit.num(top)}) scale({kit.num(s)})"


# --- Landmarks, in body pixels with y down ---

class L:
    head_top = 8
    face_cx = 420          # the face sits left of the picture's centre, clear of the side panels
    eye_y = 138
    eye_dx = 58            # from the face's centre line to each eye
    eye_rx, eye_ry = 30, 34
    brow_y = 84
    nose_y = 186
    mouth_y = 212
    cheek_y = 178
    cheek_dx = 86
    chin_y = 292
    face_rx = 124          # half the face's width at the cheeks
    ear_y = 170
    ear_dx = 124
    neck_x = 424
    neck_top, neck_base = 270, 372
    neck_half = 34
    shoulder_y = 408
    shoulder_l, shoulder_r = (264, 420), (584, 420)   # the shoulder joints
    bust_y = 560
    chest_x = 438
    waist_y = 800
    waist_l, waist_r = 370, 538
    hip_y = 990
    hip_l, hip_r = 312, 614
    crotch_y = 1130
    knee_y = 1670
    ankle_y = 2205
    sole_y = 2375
    # Limbs as joint chains (x, y): viewer's left arm is raised with the hand by the shoulder,
    # the other reaches out and down to hold what the carried items need a hand for.
    arm_l = [(280, 440), (144, 696), (136, 500)]
    hand_l = (134, 468)
    arm_r = [(570, 440), (734, 706), (886, 930)]
    hand_r = (898, 962)
    leg_l = [(392, 1030), (416, 1670), (438, 2205)]
    leg_r = [(536, 1030), (524, 1670), (528, 2205)]
    foot_l = (424, 2300)
    foot_r = (540, 2300)
    # Widths of the limbs along their chains.
    arm_w = (84, 58, 44)
    leg_w = (150, 96, 56)


SKIN = P.skin
SKIN_EDGE = outline(P.skin, 0.42)
LW = 8  # the body's outline weight


def _tube(points, widths, colour, extra=0.0):
    """A limb: tapered quads between joints, with round joints and ends."""
    import math
    parts = []
    for (a, b), w0, w1 in zip(zip(points, points[1:]), widths, widths[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy) or 1
        nx, ny = -dy / n, dx / n
        h0, h1 = w0 / 2 + extra, w1 / 2 + extra
        parts.append(kit.polygon([(a[0] + nx * h0, a[1] + ny * h0), (b[0] + nx * h1, b[1] + ny * h1),
                                  (b[0] - nx * h1, b[1] - ny * h1), (a[0] - nx * h0, a[1] - ny * h0)], colour))
    for p, w in zip(points, widths):
        parts.append(kit.circle(p[0], p[1], w / 2 + extra, colour))
    return "".join(parts)


def torso_path():
    """The torso from the neck to the crotch, as one closed outline."""
    l, r = L.shoulder_l, L.shoulder_r
    return (
        f"M{L.neck_x - L.neck_half} {L.neck_base - 10} "
        f"C{L.neck_x - 60} {L.shoulder_y - 4} {l[0] + 30} {L.shoulder_y - 6} {l[0]} {l[1] + 6} "
        f"C{l[0] - 22} {l[1] + 30} {l[0] + 20} {L.bust_y - 40} {l[0] + 44} {L.bust_y} "
        f"C{l[0] + 60} {L.bust_y + 90} {L.waist_l - 6} {L.waist_y - 90} {L.waist_l} {L.waist_y} "
        f"C{L.waist_l + 4} {L.waist_y + 80} {L.hip_l - 4} {L.hip_y - 70} {L.hip_l} {L.hip_y} "
        f"C{L.hip_l + 6} {L.hip_y + 80} {L.leg_l[0][0] - 40} {L.crotch_y} {L.leg_l[0][0]} {L.crotch_y + 10} "
        f"L{L.leg_r[0][0]} {L.crotch_y + 10} "
        f"C{L.leg_r[0][0] + 40} {L.crotch_y} {L.hip_r - 4} {L.hip_y + 80} {L.hip_r} {L.hip_y} "
        f"C{L.hip_r + 2} {L.hip_y - 70} {L.waist_r - 4} {L.waist_y + 80} {L.waist_r} {L.waist_y} "
        f"C{L.waist_r + 6} {L.waist_y - 90} {r[0] - 52} {L.bust_y + 90} {r[0] - 40} {L.bust_y} "
        f"C{r[0] - 18} {L.bust_y - 40} {r[0] + 22} {r[1] + 30} {r[0]} {r[1] + 6} "
        f"C{r[0] - 30} {L.shoulder_y - 6} {L.neck_x + 60} {L.shoulder_y - 4} {L.neck_x + L.neck_half} {L.neck_base - 10} Z"
    )


def face_path(cx=None):
    """The face: round cheeks narrowing to a soft chin."""
    cx = L.face_cx if cx is None else cx
    rx, top, chin = L.face_rx, L.head_top + 16, L.chin_y
    return (
        f"M{cx} {top} C{cx + rx * 0.78} {top} {cx + rx} {top + 70} {cx + rx} {L.eye_y + 20} "
        f"C{cx + rx} {L.cheek_y + 50} {cx + 50} {chin - 8} {cx} {chin} "
        f"C{cx - 50} {chin - 8} {cx - rx} {L.cheek_y + 50} {cx - rx} {L.eye_y + 20} "
        f"C{cx - rx} {top + 70} {cx - rx * 0.78} {top} {cx} {top} Z"
    )


def _foot(cx, cy, turn, colour, extra=0.0):
    return kit.ellipse(cx, cy, 40 + extra, 62 + extra, colour) if not turn else (
        f'<ellipse cx="{cx}" cy="{cy}" rx="{kit.num(40 + extra)}" ry="{kit.num(62 + extra)}" '
        f'fill="{colour}" transform="rotate({turn} {cx} {cy})"/>')


def _hand(cx, cy, colour, extra=0.0):
    return kit.circle(cx, cy, 36 + extra, colour)


def silhouette(colour, extra=0.0):
    """The body's whole shape in one colour, `extra` pixels fatter: its outline pass."""
    ex = extra
    return "".join([
        _tube(L.leg_l, L.leg_w, colour, ex), _tube(L.leg_r, L.leg_w, colour, ex),
        _foot(*L.foot_l, 14, colour, ex), _foot(*L.foot_r, -10, colour, ex),
        _tube(L.arm_l, L.arm_w, colour, ex), _tube(L.arm_r, L.arm_w, colour, ex),
        _hand(*L.hand_l, colour, ex), _hand(*L.hand_r, colour, ex),
        kit.path(torso_path(), colour, stroke=colour if ex else None, width=2 * ex),
        kit.rect(L.neck_x - L.neck_half - ex, L.neck_top, 2 * (L.neck_half + ex), L.neck_base - L.neck_top, colour),
        kit.path(face_path(), colour, stroke=colour if ex else None, width=2 * ex),
        kit.ellipse(L.face_cx - L.ear_dx, L.ear_y, 22 + ex, 30 + ex, colour),
        kit.ellipse(L.face_cx + L.ear_dx, L.ear_y, 22 + ex, 30 + ex, colour),
    ])


# --- The face ---

def eye_shape(side):
    """The eye opening: a rounded shape flattened at the top where the lashes sit."""
    cx = L.face_cx + side * L.eye_dx
    cy, rx, ry = L.eye_y, L.eye_rx, L.eye_ry
    return (
        f"M{cx - rx} {cy - 6} C{cx - rx} {cy - ry - 2} {cx + rx} {cy - ry - 2} {cx + rx} {cy - 6} "
        f"C{cx + rx} {cy + ry * 0.9} {cx - rx} {cy + ry * 0.9} {cx - rx} {cy - 6} Z"
    )


def eye_clip(pid):
    """A clipPath named `pid` holding both eye openings."""
    return (f'<defs><clipPath id="{pid}"><path d="{eye_shape(-1)}"/><path d="{eye_shape(1)}"/>'
            f"</clipPath></defs>")


def irises(pid, colour, pupil=None, shine=P.white, ring=None, star=False):
    """Both irises clipped to the eye openings; the eye-colour tool draws only these."""
    pupil = pupil or mix(colour, P.shadow, 0.7)
    parts = [eye_clip(pid)]
    inner = []
    for side in (-1, 1):
        cx, cy = L.face_cx + side * L.eye_dx + 2, L.eye_y + 6
        inner.append(kit.circle(cx, cy, 25, colour, stroke=outline(colour, 0.5), width=3))
        inner.append(kit.ellipse(cx, cy + 10, 18, 11, light(colour, 0.35), opacity=0.8))
        if ring:
            inner.append(kit.circle(cx, cy, 19, "none", stroke=ring, width=3))
        if star:
            inner.append(kit.polygon(kit.star_points(cx, cy, 13, 5, 0.45), pupil))
        else:
            inner.append(kit.circle(cx, cy, 11, pupil))
        inner.append(kit.circle(cx - 9, cy - 11, 8, shine))
        inner.append(kit.circle(cx + 9, cy + 9, 3.5, shine, opacity=0.8))
    parts.append(f'<g clip-path="url(#{pid})">' + "".join(inner) + "</g>")
    return "".join(parts)


def base_eyes(pid):
    """The eyes of the bare face: whites, brown irises, the lash line."""
    parts = []
    for side in (-1, 1):
        parts.append(kit.path(eye_shape(side), P.white, stroke=SKIN_EDGE, width=4))
    parts.append(irises(pid, P.iris_brown))
    for side in (-1, 1):
        cx = L.face_cx + side * L.eye_dx
        parts.append(
            f'<path d="M{cx - 33} {L.eye_y - 2} Q{cx} {L.eye_y - L.eye_ry - 12} {cx + 33} {L.eye_y - 2}" '
            f'stroke="{P.ink}" stroke-width="8" fill="none" stroke-linecap="round"/>')
        outer = cx + side * 33
        parts.append(
            f'<path d="M{outer} {L.eye_y - 2} l{side * 10} -10" stroke="{P.ink}" stroke-width="6" '
            f'stroke-linecap="round"/>')
    return "".join(parts)


def brows(colour=None):
    colour = colour or mix(P.hair_brown, P.ink, 0.3)
    parts = []
    for side in (-1, 1):
        cx = L.face_cx + side * L.eye_dx
        parts.append(
            f'<path d="M{cx - side * 26} {L.brow_y + 8} Q{cx} {L.brow_y - 6} {cx + side * 28} {L.brow_y + 6}" '
            f'stroke="{colour}" stroke-width="7" fill="none" stroke-linecap="round"/>')
    return "".join(parts)


def mouth_line():
    cx, y = L.face_cx, L.mouth_y
    return (f'<path d="M{cx - 22} {y - 4} Q{cx} {y + 14} {cx + 22} {y - 4}" stroke="{outline(P.rose, 0.3)}" '
            f'stroke-width="6" fill="none" stroke-linecap="round"/>')


def lips(colour, gloss=True, shape="smile"):
    """Lips over the mouth line; `shape` is smile, heart or pout."""
    cx, y = L.face_cx, L.mouth_y
    edge = outline(colour, 0.35)
    if shape == "pout":
        d = (f"M{cx - 22} {y} C{cx - 14} {y - 14} {cx - 4} {y - 10} {cx} {y - 6} "
             f"C{cx + 4} {y - 10} {cx + 14} {y - 14} {cx + 22} {y} C{cx + 12} {y + 16} {cx - 12} {y + 16} {cx - 22} {y} Z")
    elif shape == "heart":
        d = (f"M{cx} {y + 16} C{cx - 30} {y + 2} {cx - 26} {y - 16} {cx - 10} {y - 12} "
             f"C{cx - 4} {y - 10} {cx} {y - 6} {cx} {y - 4} C{cx} {y - 6} {cx + 4} {y - 10} {cx + 10} {y - 12} "
             f"C{cx + 26} {y - 16} {cx + 30} {y + 2} {cx} {y + 16} Z")
    else:
        d = (f"M{cx - 28} {y - 4} C{cx - 16} {y - 12} {cx - 6} {y - 10} {cx} {y - 6} "
             f"C{cx + 6} {y - 10} {cx + 16} {y - 12} {cx + 28} {y - 4} C{cx + 16} {y + 18} {cx - 16} {y + 18} {cx - 28} {y - 4} Z")
    parts = [kit.path(d, colour, stroke=edge, width=3.5),
             f'<path d="M{cx - 24} {y - 3} Q{cx} {y + 6} {cx + 24} {y - 3}" stroke="{edge}" stroke-width="3" fill="none"/>']
    if gloss:
        parts.append(kit.ellipse(cx - 9, y + 6, 7, 3.5, P.white, opacity=0.75))
    return "".join(parts)


def face(pid):
    """The bare face: eyes, brows, nose, mouth and cheeks."""
    cx = L.face_cx
    return "".join([
        base_eyes(pid + "e"), brows(),
        kit.ellipse(cx - L.cheek_dx, L.cheek_y, 24, 13, P.cheek, opacity=0.45),
        kit.ellipse(cx + L.cheek_dx, L.cheek_y, 24, 13, P.cheek, opacity=0.45),
        f'<path d="M{cx - 3} {L.nose_y - 6} q6 8 -2 12" stroke="{SKIN_EDGE}" stroke-width="4" fill="none" '
        f'stroke-linecap="round"/>',
        mouth_line(), lips(mix(P.blush, P.rose, 0.25), gloss=False),
    ])


# --- The body ---

BASE_OUTFIT = mix(P.lavender, P.stone, 0.35)


def base_outfit():
    """A plain strapless body suit: every dress covers it, and it keeps the bare body decent."""
    fill, edge = BASE_OUTFIT, outline(BASE_OUTFIT)
    top = L.bust_y - 50
    d = (f"M{L.shoulder_l[0] + 52} {top} Q{L.chest_x} {top - 24} {L.shoulder_r[0] - 46} {top} "
         f"C{L.shoulder_r[0] - 40} {L.bust_y + 60} {L.waist_r + 6} {L.waist_y - 90} {L.waist_r} {L.waist_y} "
         f"C{L.waist_r - 2} {L.waist_y + 80} {L.hip_r - 4} {L.hip_y - 70} {L.hip_r} {L.hip_y} "
         f"C{L.hip_r} {L.hip_y + 60} {L.leg_r[0][0] + 60} {L.crotch_y + 40} {L.leg_r[0][0] + 40} {L.crotch_y + 60} "
         f"L{L.leg_r[0][0] - 40} {L.crotch_y + 30} Q{(L.leg_l[0][0] + L.leg_r[0][0]) / 2} {L.crotch_y + 10} "
         f"{L.leg_l[0][0] + 40} {L.crotch_y + 30} "
         f"L{L.leg_l[0][0] - 40} {L.crotch_y + 60} C{L.hip_l + 10} {L.crotch_y + 30} {L.hip_l} {L.hip_y + 60} {L.hip_l} {L.hip_y} "
         f"C{L.hip_l - 4} {L.hip_y - 70} {L.waist_l + 2} {L.waist_y + 80} {L.waist_l} {L.waist_y} "
         f"C{L.waist_l - 6} {L.waist_y - 90} {L.shoulder_l[0] + 44} {L.bust_y + 60} {L.shoulder_l[0] + 52} {top} Z")
    return kit.path(d, fill, stroke=edge, width=6) + (
        f'<path d="M{L.shoulder_l[0] + 70} {top + 14} Q{L.chest_x} {top - 8} {L.shoulder_r[0] - 64} {top + 14}" '
        f'stroke="{light(fill, 0.5)}" stroke-width="8" fill="none" stroke-linecap="round" opacity="0.8"/>')


def hair_cap(colour=None):
    """A close cap of hair on the crown; every hairstyle covers it."""
    colour = colour or P.hair_brown
    cx, top = L.face_cx, L.head_top
    d = (f"M{cx - L.face_rx - 6} {L.eye_y - 10} C{cx - L.face_rx - 10} {top - 45} {cx + L.face_rx + 10} {top - 45} "
         f"{cx + L.face_rx + 6} {L.eye_y - 10} Q{cx + 60} {L.brow_y - 40} {cx} {L.brow_y - 30} "
         f"Q{cx - 60} {L.brow_y - 40} {cx - L.face_rx - 6} {L.eye_y - 10} Z")
    return kit.path(d, colour, stroke=outline(colour), width=LW)


def body(pid="b", bare=False):
    """The whole body in body pixels: silhouette outline, skin, the base outfit and the face."""
    parts = [silhouette(SKIN_EDGE, LW), silhouette(SKIN)]
    # A few inner lines where limbs cross the body, and the knees.
    parts.append(
        f'<path d="M{L.leg_l[0][0] + 62} {L.crotch_y + 40} L{L.leg_l[1][0] + 40} {L.knee_y}" '
        f'stroke="{SKIN_EDGE}" stroke-width="5" fill="none" stroke-linecap="round" opacity="0.6"/>')
    for hx, hy, side in ((L.hand_l[0], L.hand_l[1], -1), (L.hand_r[0], L.hand_r[1], 1)):
        parts.append(f'<path d="M{hx - 18} {hy - 6} q18 -12 36 0" stroke="{SKIN_EDGE}" stroke-width="4" fill="none"/>')
    parts.append(kit.ellipse(L.face_cx - L.ear_dx, L.ear_y, 22, 30, SKIN, stroke=SKIN_EDGE, width=5))
    parts.append(kit.ellipse(L.face_cx + L.ear_dx, L.ear_y, 22, 30, SKIN, stroke=SKIN_EDGE, width=5))
    parts.append(kit.path(face_path(), SKIN, stroke=SKIN_EDGE, width=LW))
    if not bare:
        parts.append(base_outfit())
    parts.append(hair_cap())
    parts.append(face(pid))
    return "".join(parts)


# --- Measures of the body at a height, for garments that follow it ---

_TORSO = [(408, 328, 520), (440, 280, 568), (500, 300, 550), (560, 306, 546), (680, 338, 540),
          (800, 370, 538), (900, 338, 580), (990, 312, 614), (1130, 338, 598)]


def torso_at(y):
    """(left, right) edges of the torso at height y (clamped to its ends)."""
    pts = _TORSO
    if y <= pts[0][0]:
        return pts[0][1], pts[0][2]
    for (y0, l0, r0), (y1, l1, r1) in zip(pts, pts[1:]):
        if y <= y1:
            t = (y - y0) / (y1 - y0)
            return l0 + (l1 - l0) * t, r0 + (r1 - r0) * t
    return pts[-1][1], pts[-1][2]


def along(points, t):
    """The point a share t (0..1) of the way along a chain of joints, and the segment index."""
    import math
    lengths = [math.dist(a, b) for a, b in zip(points, points[1:])]
    goal = t * sum(lengths)
    for i, ((a, b), n) in enumerate(zip(zip(points, points[1:]), lengths)):
        if goal <= n or i == len(lengths) - 1:
            u = min(1.0, goal / n) if n else 0
            return (a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u), i, u
        goal -= n
    return points[-1], len(points) - 2, 1.0


def chain_part(points, widths, t0, t1):
    """The part of a limb chain between shares t0 and t1, with its widths."""
    p0, i0, u0 = along(points, t0)
    p1, i1, u1 = along(points, t1)
    w = lambda i, u: widths[i] + (widths[i + 1] - widths[i]) * u
    pts, ws = [p0], [w(i0, u0)]
    for j in range(i0 + 1, i1 + 1):
        pts.append(points[j])
        ws.append(widths[j])
    pts.append(p1)
    ws.append(w(i1, u1))
    return pts, ws


def tube(points, widths, colour, extra=0.0):
    return _tube(points, widths, colour, extra)
