"""The shape kit every picture is built from, so that all of them look of one hand.

Each function returns SVG elements as text. Sizes are in the picture's pixels. Outlines and
highlights come from the fill (palette.outline, palette.light); the stroke width grows with the
shape so small and large pictures keep the same weight of line.
"""

import math

from .palette import P, light, mix, outline

DISPLAY_FONT = "Cherry Bomb"  # rounded display face for titles and button words
TEXT_FONT = "Comfortaa"  # rounded text face for small print


def num(value):
    """A coordinate as short, stable text."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def line_width(size):
    """The outline weight for a shape whose smaller side is `size`."""
    return max(1.5, min(8.0, size * 0.055))


def group(*elements, transform=None, opacity=None):
    attrs = ""
    if transform:
        attrs += f' transform="{transform}"'
    if opacity is not None:
        attrs += f' opacity="{num(opacity)}"'
    return f"<g{attrs}>" + "".join(elements) + "</g>"


def rect(x, y, w, h, fill, r=0, stroke=None, width=0, opacity=None):
    extra = f' stroke="{stroke}" stroke-width="{num(width)}"' if stroke else ""
    if opacity is not None:
        extra += f' opacity="{num(opacity)}"'
    return (
        f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" rx="{num(r)}" '
        f'fill="{fill}"{extra}/>'
    )


def circle(cx, cy, r, fill, stroke=None, width=0, opacity=None):
    extra = f' stroke="{stroke}" stroke-width="{num(width)}"' if stroke else ""
    if opacity is not None:
        extra += f' opacity="{num(opacity)}"'
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{fill}"{extra}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=0, opacity=None):
    extra = f' stroke="{stroke}" stroke-width="{num(width)}"' if stroke else ""
    if opacity is not None:
        extra += f' opacity="{num(opacity)}"'
    return (
        f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
        f'fill="{fill}"{extra}/>'
    )


def path(d, fill, stroke=None, width=0, opacity=None, join="round"):
    extra = (
        f' stroke="{stroke}" stroke-width="{num(width)}" stroke-linejoin="{join}" '
        f'stroke-linecap="round"'
        if stroke
        else ""
    )
    if opacity is not None:
        extra += f' opacity="{num(opacity)}"'
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def polygon(points, fill, stroke=None, width=0, opacity=None):
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points) + " Z"
    return path(d, fill, stroke, width, opacity)


def text(x, y, words, size, fill=None, stroke=None, font=DISPLAY_FONT, anchor="middle",
         weight="normal", width=None):
    """Words centred on (x, y) by default; `stroke` draws a rim under the fill."""
    fill = fill or P.white
    # The display face sits high on its central baseline; this drops it to the optical centre.
    y += size * 0.06 if font == DISPLAY_FONT else 0
    attrs = (
        f'x="{num(x)}" y="{num(y)}" font-family="{font}" font-size="{num(size)}" '
        f'font-weight="{weight}" text-anchor="{anchor}" dominant-baseline="central"'
    )
    if width:
        attrs += f' textLength="{num(width)}" lengthAdjust="spacingAndGlyphs"'
    words = words.replace("&", "&amp;").replace("<", "&lt;")
    rim = ""
    if stroke:
        rim = (
            f'<text {attrs} fill="{stroke}" stroke="{stroke}" stroke-width="{num(size * 0.18)}" '
            f'stroke-linejoin="round">{words}</text>'
        )
    return rim + f'<text {attrs} fill="{fill}">{words}</text>'


def fit_text_size(words, box_width, box_height, ratio=0.58):
    """A font size at which `words` fit a box (display face: a glyph is about 0.58 em wide)."""
    by_width = box_width / max(1, len(words) * ratio)
    return max(6.0, min(box_height, by_width))


# --- Buttons, boards and cards ---


def round_button(cx, cy, r, fill, icon_name=None, icon_colour=None):
    """A round, raised button: a darker rim below, the face, a highlight, an optional icon."""
    edge = outline(fill)
    lw = line_width(r * 2)
    depth = r * 0.08
    face = r - lw / 2 - depth / 2
    cy -= depth / 2
    parts = [
        circle(cx, cy + depth, face, edge),
        circle(cx, cy, face, fill, stroke=edge, width=lw),
        ellipse(cx, cy - r * 0.42, r * 0.52, r * 0.22, light(fill, 0.55), opacity=0.7),
    ]
    if icon_name:
        parts.append(icon(icon_name, cx, cy + depth * 0.3, r * 1.05, icon_colour or P.white, edge))
    return "".join(parts)


def labelled_round_button(w, h, fill, icon_name, word):
    """A round button filling a w x h picture, its icon above the word it does."""
    r = min(w, h) / 2
    edge = outline(fill)
    return (round_button(w / 2, h / 2, r, fill)
            + icon(icon_name, w / 2, h * 0.4, r * 0.8, P.white, edge)
            + text(w / 2, h * 0.72, word, fit_text_size(word, w * 0.6, h * 0.18), P.white,
                   stroke=edge))


def pill_button(x, y, w, h, fill, label=None, label_colour=None, icon_name=None):
    """A raised pill (a rounded rectangle of full radius), with an optional word and icon."""
    edge = outline(fill)
    lw = line_width(h)
    depth = h * 0.08
    r = (h - lw) / 2
    parts = [
        rect(x + lw / 2, y + lw / 2 + depth, w - lw, h - lw - depth, edge, r=r),
        rect(x + lw / 2, y + lw / 2, w - lw, h - lw - depth, fill, r=r - depth / 2, stroke=edge,
             width=lw),
        rect(x + h * 0.35, y + h * 0.16, w - h * 0.7, h * 0.2, light(fill, 0.55), r=h * 0.1,
             opacity=0.7),
    ]
    face_cy = y + (h - depth) / 2
    text_left = x
    if icon_name:
        parts.append(icon(icon_name, x + h * 0.55, face_cy, h * 0.55, P.white, edge))
        text_left = x + h * 0.7
    if label:
        area = w - (text_left - x) - h * 0.5
        size = fit_text_size(label, area, h * 0.5)
        parts.append(text(text_left + (w - (text_left - x)) / 2, face_cy, label, size,
                          label_colour or P.white, stroke=edge))
    return "".join(parts)


def board(x, y, w, h, fill, inner=None, r=None):
    """A popup board: a thick rimmed panel with a lighter inner panel."""
    edge = outline(fill)
    lw = line_width(min(w, h)) * 1.2
    r = r if r is not None else min(w, h) * 0.09
    inner = inner or light(fill, 0.78)
    pad = lw * 2.6
    return "".join([
        rect(x + lw / 2, y + lw / 2 + lw, w - lw, h - lw * 2, edge, r=r),
        rect(x + lw / 2, y + lw / 2, w - lw, h - lw * 2, fill, r=r, stroke=edge, width=lw),
        rect(x + pad, y + pad, w - pad * 2, h - pad * 2 - lw, inner, r=max(1, r - pad / 2)),
    ])


def card(x, y, w, h, fill, r=None):
    """A flat card with a soft shadow below and a rim of its own colour."""
    edge = outline(fill, 0.25)
    lw = line_width(min(w, h))
    r = r if r is not None else min(w, h) * 0.12
    return "".join([
        rect(x + lw, y + lw * 2, w - lw * 2, h - lw * 2, P.shadow, r=r, opacity=0.18),
        rect(x + lw / 2, y + lw / 2, w - lw, h - lw * 2, fill, r=r, stroke=edge, width=lw),
    ])


def tag(x, y, w, h, fill, label, label_colour=None):
    """A ribbon tag: a rounded label with a notched tail on the right."""
    edge = outline(fill)
    lw = line_width(h)
    notch = h * 0.3
    body = (
        f"M{num(x + h * 0.3)} {num(y + lw)} L{num(x + w - lw)} {num(y + lw)} "
        f"L{num(x + w - notch)} {num(y + h / 2)} L{num(x + w - lw)} {num(y + h - lw)} "
        f"L{num(x + h * 0.3)} {num(y + h - lw)} "
        f"Q{num(x + lw)} {num(y + h - lw)} {num(x + lw)} {num(y + h * 0.7)} "
        f"L{num(x + lw)} {num(y + h * 0.3)} Q{num(x + lw)} {num(y + lw)} {num(x + h * 0.3)} "
        f"{num(y + lw)} Z"
    )
    size = fit_text_size(label, w - notch - h * 0.4, h * 0.62)
    return path(body, fill, stroke=edge, width=lw) + text(
        x + (w - notch) / 2 + h * 0.05, y + h / 2, label, size, label_colour or P.white, stroke=edge)


def badge(cx, cy, r, fill, label=None, points=12, label_colour=None):
    """A rosette badge: a scalloped disc with a ring, and optional words."""
    edge = outline(fill)
    lw = line_width(r * 2)
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = (r - lw) if i % 2 == 0 else (r - lw) * 0.86
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    parts = [
        polygon(pts, fill, stroke=edge, width=lw),
        circle(cx, cy, r * 0.64, light(fill, 0.35), stroke=edge, width=lw * 0.7),
    ]
    if label:
        parts.append(text(cx, cy, label, fit_text_size(label, r * 1.1, r * 0.7),
                          label_colour or P.white, stroke=edge))
    return "".join(parts)


def star_points(cx, cy, r, points=5, inner=0.48, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2 + turn
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def star(cx, cy, r, fill, points=5, inner=0.48, stroke=True):
    """A star with rounded joins; its outline is derived from its fill unless stroke is False."""
    lw = line_width(r * 2)
    pts = star_points(cx, cy, r - lw, points, inner)
    return polygon(pts, fill, stroke=outline(fill) if stroke else None, width=lw)


def sparkle(cx, cy, r, fill, opacity=None):
    """A four-pointed glint."""
    d = (
        f"M{num(cx)} {num(cy - r)} Q{num(cx + r * 0.14)} {num(cy - r * 0.14)} {num(cx + r)} {num(cy)} "
        f"Q{num(cx + r * 0.14)} {num(cy + r * 0.14)} {num(cx)} {num(cy + r)} "
        f"Q{num(cx - r * 0.14)} {num(cy + r * 0.14)} {num(cx - r)} {num(cy)} "
        f"Q{num(cx - r * 0.14)} {num(cy - r * 0.14)} {num(cx)} {num(cy - r)} Z"
    )
    return path(d, fill, opacity=opacity)


def coin(cx, cy, r, turn=1.0):
    """A gold coin; `turn` (0..1) squeezes it sideways for the frames of a spin."""
    rx = max(r * 0.08, r * abs(turn))
    edge = outline(P.gold, 0.35)
    lw = line_width(r * 2)
    parts = [
        ellipse(cx, cy, rx - lw / 2, r - lw / 2, P.gold, stroke=edge, width=lw),
        ellipse(cx, cy, rx * 0.72, r * 0.72, P.lemon, stroke=mix(P.gold, P.lemon, 0.3),
                width=lw * 0.6),
    ]
    if abs(turn) > 0.35:
        parts.append(star(cx, cy, r * 0.42 * abs(turn) ** 0.5, P.gold, stroke=False))
    parts.append(ellipse(cx - rx * 0.3, cy - r * 0.45, rx * 0.22, r * 0.14, P.white, opacity=0.6))
    return "".join(parts)


def rays(cx, cy, r, fill, count=16, opacity=0.5):
    """Sun rays: alternating wedges around a centre."""
    wedges = []
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count
        wedges.append(
            f"M{num(cx)} {num(cy)} L{num(cx + r * math.cos(a0))} {num(cy + r * math.sin(a0))} "
            f"L{num(cx + r * math.cos(a1))} {num(cy + r * math.sin(a1))} Z"
        )
    return path(" ".join(wedges), fill, opacity=opacity)


def radial_glow(gid, cx, cy, r, colour, opacity=0.9):
    """A soft round glow (a radial gradient from `colour` to transparent)."""
    return (
        f'<defs><radialGradient id="{gid}"><stop offset="0" stop-color="{colour}" '
        f'stop-opacity="{num(opacity)}"/><stop offset="1" stop-color="{colour}" '
        f'stop-opacity="0"/></radialGradient></defs>'
        f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="url(#{gid})"/>'
    )


def vertical_gradient(gid, x, y, w, h, top, bottom, r=0):
    return (
        f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        f"</linearGradient></defs>" + rect(x, y, w, h, f"url(#{gid})", r=r)
    )


def progress_bar(x, y, w, h, fill, track=None, full=1.0):
    """A rounded bar: the track, and `full` of it filled."""
    track = track or mix(P.stone, P.white, 0.4)
    lw = line_width(h)
    r = (h - lw) / 2
    parts = [rect(x + lw / 2, y + lw / 2, w - lw, h - lw, track, r=r, stroke=outline(track), width=lw)]
    if full > 0:
        fw = max(h - lw, (w - lw) * full)
        parts.append(rect(x + lw / 2, y + lw / 2, fw, h - lw, fill, r=r, stroke=outline(fill),
                          width=lw))
        parts.append(rect(x + h * 0.4, y + h * 0.2, max(0, fw - h * 0.6), h * 0.18,
                          light(fill, 0.6), r=h * 0.09, opacity=0.8))
    return "".join(parts)


# --- Icons, drawn in a box of `size` centred on (cx, cy) ---


def _icon_paths(name):
    """Icon shapes in a unit box from -1 to 1."""
    shapes = {
        "play": "M-0.42 -0.62 L0.62 0 L-0.42 0.62 Z",
        "close": "M-0.5 -0.5 L0.5 0.5 M0.5 -0.5 L-0.5 0.5",
        "check": "M-0.55 0 L-0.15 0.42 L0.6 -0.45",
        "plus": "M0 -0.6 L0 0.6 M-0.6 0 L0.6 0",
        "back": "M0.15 -0.55 L-0.4 0 L0.15 0.55 M-0.4 0 L0.6 0",
        "next": "M-0.15 -0.55 L0.4 0 L-0.15 0.55 M0.4 0 L-0.6 0",
        "heart": "M0 0.62 C-0.9 0 -0.75 -0.75 -0.35 -0.7 C-0.12 -0.67 0 -0.45 0 -0.35 "
                 "C0 -0.45 0.12 -0.67 0.35 -0.7 C0.75 -0.75 0.9 0 0 0.62 Z",
        "home": "M-0.6 -0.05 L0 -0.62 L0.6 -0.05 L0.45 -0.05 L0.45 0.6 L0.12 0.6 L0.12 0.2 "
                "L-0.12 0.2 L-0.12 0.6 L-0.45 0.6 L-0.45 -0.05 Z",
        "video": "M-0.65 -0.38 L0.25 -0.38 Q0.35 -0.38 0.35 -0.28 L0.35 -0.12 L0.68 -0.35 "
                 "L0.68 0.35 L0.35 0.12 L0.35 0.28 Q0.35 0.38 0.25 0.38 L-0.65 0.38 "
                 "Q-0.75 0.38 -0.75 0.28 L-0.75 -0.28 Q-0.75 -0.38 -0.65 -0.38 Z",
        "share": "",
        "grid": "",
        "info": "",
        "gear": "",
        "eye": "M-0.75 0 Q0 -0.65 0.75 0 Q0 0.65 -0.75 0 Z",
        "lock": "M-0.45 -0.05 L0.45 -0.05 L0.45 0.65 L-0.45 0.65 Z",
        "question": "",
        "pencil": "M-0.55 0.55 L-0.45 0.2 L0.3 -0.55 L0.55 -0.3 L-0.2 0.45 Z",
        "music": "M-0.2 0.45 L-0.2 -0.5 L0.55 -0.65 L0.55 0.3",
        "trophy": "M-0.45 -0.6 L0.45 -0.6 L0.4 -0.05 Q0.3 0.25 0 0.28 Q-0.3 0.25 -0.4 -0.05 Z "
                  "M-0.12 0.28 L0.12 0.28 L0.12 0.45 L0.35 0.45 L0.35 0.62 L-0.35 0.62 "
                  "L-0.35 0.45 L-0.12 0.45 Z",
        "lipstick": "M-0.22 -0.1 L0.22 -0.1 L0.22 0.65 L-0.22 0.65 Z "
                    "M-0.16 -0.1 L-0.16 -0.5 L0.16 -0.7 L0.16 -0.1 Z",
        "games": "M-0.65 -0.25 Q-0.65 -0.45 -0.45 -0.45 L0.45 -0.45 Q0.65 -0.45 0.65 -0.25 "
                 "L0.7 0.3 Q0.72 0.5 0.5 0.5 Q0.35 0.5 0.25 0.3 L-0.25 0.3 Q-0.35 0.5 -0.5 0.5 "
                 "Q-0.72 0.5 -0.7 0.3 Z",
    }
    return shapes[name]


STROKED_ICONS = {"close", "check", "plus", "back", "next", "music"}


def icon(name, cx, cy, size, colour, edge=None):
    """A white (or `colour`) icon with a rim of `edge` under it, so it reads on any fill."""
    s = size / 2
    t = f"translate({num(cx)} {num(cy)}) scale({num(s)})"
    edge = edge or outline(colour)
    rim = 0.16
    if name in STROKED_ICONS:
        d = _icon_paths(name)
        return group(
            f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="{num(0.34 + rim)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>',
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="0.34" '
            f'stroke-linecap="round" stroke-linejoin="round"/>',
            transform=t,
        )
    if name == "share":
        body = (
            '<path d="M-0.4 0 L0.4 -0.45 M-0.4 0 L0.4 0.45" fill="none" stroke="{c}" '
            'stroke-width="{w}" stroke-linecap="round"/>'
            '<circle cx="-0.42" cy="0" r="{r}" fill="{c}"/><circle cx="0.42" cy="-0.45" r="{r}" '
            'fill="{c}"/><circle cx="0.42" cy="0.45" r="{r}" fill="{c}"/>'
        )
        return group(body.format(c=edge, w="0.36", r="0.3"), body.format(c=colour, w="0.2", r="0.22"),
                     transform=t)
    if name == "grid":
        cells = "".join(
            f'<rect x="{num(x - 0.27)}" y="{num(y - 0.27)}" width="0.54" height="0.54" rx="0.14" '
            f'fill="{{c}}" stroke="{{c}}" stroke-width="{{w}}"/>'
            for x in (-0.32, 0.32) for y in (-0.32, 0.32)
        )
        return group(cells.format(c=edge, w="0.16"), cells.format(c=colour, w="0"), transform=t)
    if name == "info":
        body = (
            '<circle cx="0" cy="-0.5" r="{r}" fill="{c}"/>'
            '<rect x="{x}" y="-0.2" width="{w}" height="0.85" rx="{rx}" fill="{c}"/>'
        )
        return group(body.format(c=edge, r="0.22", x="-0.22", w="0.44", rx="0.2"),
                     body.format(c=colour, r="0.15", x="-0.15", w="0.3", rx="0.14"), transform=t)
    if name == "question":
        d = "M-0.35 -0.3 Q-0.35 -0.68 0 -0.68 Q0.38 -0.68 0.38 -0.32 Q0.38 -0.08 0 0.05 L0 0.22"
        return group(
            f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="0.46" stroke-linecap="round"/>',
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="0.3" stroke-linecap="round"/>',
            circle(0, 0.55, 0.2, edge), circle(0, 0.55, 0.13, colour), transform=t)
    if name == "gear":
        pts = []
        for i in range(16):
            a = math.pi * i / 8
            rr = 0.68 if (i // 1) % 2 == 0 else 0.5
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in pts) + " Z"
        return group(
            f'<path d="{d}" fill="{colour}" stroke="{edge}" stroke-width="{rim}" stroke-linejoin="round"/>',
            circle(0, 0, 0.2, edge), transform=t)
    if name == "lock":
        shackle = "M-0.28 -0.05 L-0.28 -0.3 Q-0.28 -0.6 0 -0.6 Q0.28 -0.6 0.28 -0.3 L0.28 -0.05"
        return group(
            f'<path d="{shackle}" fill="none" stroke="{edge}" stroke-width="0.3"/>',
            f'<path d="{shackle}" fill="none" stroke="{colour}" stroke-width="0.16"/>',
            f'<rect x="-0.48" y="-0.08" width="0.96" height="0.76" rx="0.14" fill="{colour}" '
            f'stroke="{edge}" stroke-width="{rim}"/>',
            circle(0, 0.27, 0.1, edge), transform=t)
    if name == "eye":
        return group(
            f'<path d="{_icon_paths("eye")}" fill="{colour}" stroke="{edge}" stroke-width="{rim}"/>',
            circle(0, 0, 0.26, edge), circle(0.08, -0.08, 0.08, colour), transform=t)
    if name == "hanger":
        d = ("M0 -0.32 L0 -0.42 Q0.2 -0.45 0.2 -0.62 Q0.2 -0.78 0 -0.78 Q-0.18 -0.78 -0.2 -0.62 "
             "M0 -0.32 L0.72 0.28 Q0.8 0.4 0.66 0.4 L-0.66 0.4 Q-0.8 0.4 -0.72 0.28 Z")
        return group(
            f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="0.36" '
            f'stroke-linecap="round" stroke-linejoin="round"/>',
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="0.2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>', transform=t)
    if name == "coin":
        return group(coin(0, 0, 0.7), transform=t)
    if name == "star":
        pts = star_points(0, 0, 0.72, 5, 0.5)
        return group(polygon(pts, colour, stroke=edge, width=rim), transform=t)
    d = _icon_paths(name)
    return group(
        f'<path d="{d}" fill="{colour}" stroke="{edge}" stroke-width="{rim}" stroke-linejoin="round"/>',
        transform=t,
    )


# --- Popups ---


def titled_board(w, h, fill, title, lines=(), text_colour=None, body_top=0.3, ribbon=(0.78, 0.13)):
    """A popup board with a ribbon title across its top and lines of small print below it.

    `body_top` is where the print starts, as a share of the height; the rest of the board is left
    clear for the labels and buttons the game places on it. `ribbon` is the ribbon's width and
    height as shares of the board's, for boards whose top carries something of the game's.
    """
    pad = w * 0.04
    parts = [board(pad, h * 0.06, w - 2 * pad, h * 0.92, fill)]
    ribbon_w, ribbon_h = w * ribbon[0], h * ribbon[1]
    rx = (w - ribbon_w) / 2
    edge = outline(P.rose)
    tail = ribbon_h * 0.5
    for side in (-1, 1):
        x0 = w / 2 + side * ribbon_w / 2
        parts.append(polygon([(x0, h * 0.05), (x0 + side * tail, h * 0.05 + ribbon_h * 0.5),
                              (x0, h * 0.05 + ribbon_h)], outline(P.rose, 0.15), stroke=edge,
                             width=line_width(ribbon_h)))
    parts.append(rect(rx, h * 0.02, ribbon_w, ribbon_h, P.rose, r=ribbon_h * 0.3, stroke=edge,
                      width=line_width(ribbon_h)))
    parts.append(text(w / 2, h * 0.02 + ribbon_h / 2, title,
                      fit_text_size(title, ribbon_w * 0.86, ribbon_h * 0.62), P.white, stroke=edge))
    longest = max((len(line) for line in lines), default=1)
    size = min(h * 0.05, w * 0.78 / (longest * 0.56))
    for i, line in enumerate(lines):
        parts.append(text(w / 2, h * body_top + i * size * 1.45, line, size,
                          text_colour or outline(fill, 0.55), font=TEXT_FONT, weight="bold"))
    return "".join(parts)
