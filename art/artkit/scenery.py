"""Backdrops, the game's wordmark and small decorations shared by the front and meta screens.

Built on the shape kit: every shape still takes its outline and highlight from its fill.
"""

import math
import random

from . import kit
from .kit import circle, ellipse, group, num, path, rect, sparkle, text
from .palette import P, light, mix, outline

GAME_TITLE = ("Glam", "Star")
GAME_TAGLINE = "DRESS UP & BATTLE"


def backdrop(gid, w, h, top, bottom, seed, bokeh=18, sparkles=14, squash=1.0):
    """A full-screen backdrop: a vertical gradient, soft light discs and a scatter of glints.

    `squash` draws the round decorations flattened by that factor, for a picture the game
    stretches vertically by its inverse, so they come out round on screen.
    """
    rng = random.Random(seed)
    parts = [kit.vertical_gradient(gid, 0, 0, w, h, top, bottom)]
    for _ in range(bokeh):
        r = rng.uniform(0.04, 0.13) * w
        cx, cy = rng.uniform(0, w), rng.uniform(0, h)
        parts.append(ellipse(cx, cy, r, r * squash, P.white, opacity=rng.uniform(0.05, 0.14)))
    for _ in range(sparkles):
        r = rng.uniform(0.012, 0.03) * w
        cx, cy = rng.uniform(0, w), rng.uniform(0, h)
        parts.append(group(sparkle(0, 0, r, P.white, opacity=rng.uniform(0.45, 0.85)),
                           transform=f"translate({num(cx)} {num(cy)}) scale(1 {num(squash)})"))
    return "".join(parts)


def polka(w, h, colour, step, r, opacity, y0=0.0, y1=None):
    """Offset rows of dots, for wallpaper."""
    y1 = h if y1 is None else y1
    dots = []
    row = 0
    y = y0 + step / 2
    while y < y1:
        x = step / 2 if row % 2 == 0 else step
        while x < w + step:
            dots.append(f"M{num(x - r)} {num(y)} a{num(r)} {num(r)} 0 1 0 {num(2 * r)} 0 "
                        f"a{num(r)} {num(r)} 0 1 0 {num(-2 * r)} 0 Z")
            x += step
        y += step * 0.87
        row += 1
    return path(" ".join(dots), colour, opacity=opacity)


def hearts(w, h, seed, count, colour, opacity, size=(0.02, 0.05)):
    """Small hearts scattered over an area (the kit's heart icon, flat)."""
    rng = random.Random(seed)
    shapes = []
    for _ in range(count):
        s = rng.uniform(*size) * w
        cx, cy = rng.uniform(0, w), rng.uniform(0, h)
        turn = rng.uniform(-25, 25)
        shapes.append(group(path(kit._icon_paths("heart"), colour),
                            transform=f"translate({num(cx)} {num(cy)}) rotate({num(turn)}) "
                                      f"scale({num(s)})"))
    return group(*shapes, opacity=opacity)


def wordmark(w, h):
    """The game's title: two stacked words in the display face, a star, and a ribbon tagline."""
    first, second = GAME_TITLE
    parts = []
    edge = outline(P.rose, 0.45)
    size1 = h * 0.36
    size2 = h * 0.44
    parts.append(text(w * 0.44, h * 0.24, first, size1, P.white, stroke=edge))
    parts.append(text(w * 0.5, h * 0.56, second, size2, P.lemon, stroke=outline(P.gold, 0.5)))
    parts.append(kit.star(w * 0.84, h * 0.2, h * 0.15, P.lemon))
    parts.append(sparkle(w * 0.12, h * 0.5, h * 0.08, P.white))
    parts.append(sparkle(w * 0.9, h * 0.6, h * 0.05, P.white))
    rw, rh = w * 0.66, h * 0.17
    parts.append(kit.pill_button((w - rw) / 2, h * 0.78, rw, rh, P.violet))
    parts.append(text(w / 2, h * 0.78 + rh * 0.45, GAME_TAGLINE,
                      kit.fit_text_size(GAME_TAGLINE, rw * 0.8, rh * 0.5), P.white,
                      stroke=outline(P.violet), font=kit.TEXT_FONT, weight="bold"))
    return "".join(parts)


def bar_track(w, h, fill):
    """The empty track of a progress bar: a dark rounded slot with a rim."""
    return kit.progress_bar(0, 0, w, h, fill, track=mix(fill, P.shadow, 0.55), full=0)


def bar_fill(w, h, fill):
    """The full bar, drawn inside the track's rim so that it fills the same slot."""
    inset = kit.line_width(h) * 1.1
    bh = h - 2 * inset
    return "".join([
        rect(inset, inset, w - 2 * inset, bh, fill, r=bh / 2, stroke=outline(fill),
             width=kit.line_width(bh) * 0.8),
        rect(inset + bh * 0.4, inset + bh * 0.18, w - 2 * inset - bh * 0.8, bh * 0.22,
             light(fill, 0.6), r=bh * 0.11, opacity=0.8),
    ])


def tile_frame(w, h, fill, title, emblem, sub=None):
    """A play tile: a coloured card with a round emblem, its name and an optional line of print.

    `emblem(cx, cy, r)` draws what the round plate in the middle shows.
    """
    parts = [kit.card(0, 0, w, h, fill, r=min(w, h) * 0.14)]
    lw = kit.line_width(min(w, h))
    parts.append(kit.rect(lw * 2, lw * 2, w - lw * 4, h * 0.42, light(fill, 0.25),
                          r=min(w, h) * 0.1, opacity=0.6))
    r = min(w, h) * 0.24
    parts.append(kit.round_button(w / 2, h * 0.38, r, light(fill, 0.15)))
    parts.append(emblem(w / 2, h * 0.38, r))
    size = kit.fit_text_size(title, w * 0.8, h * 0.2)
    parts.append(text(w / 2, h * 0.74, title, size, P.white, stroke=outline(fill, 0.5)))
    if sub:
        # White on a rim like the name above it: dark print did not read on the deeper fills.
        parts.append(text(w / 2, h * 0.885, sub, min(h * 0.085, w * 0.9 / (len(sub) * 0.55)),
                          P.white, stroke=outline(fill, 0.5), font=kit.TEXT_FONT, weight="bold"))
    return "".join(parts)


def vs_badge(cx, cy, r):
    """The battle's VS mark: a jagged burst with the word on it."""
    pts = []
    for i in range(20):
        a = math.pi * i / 10 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.74
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return kit.polygon(pts, P.lemon, stroke=outline(P.gold), width=kit.line_width(r * 2)) + text(
        cx, cy, "VS", r * 0.8, P.cherry, stroke=P.white)


def figure(cx, cy, s, fill):
    """A simple person: a round head on rounded shoulders, for icons of players."""
    edge = outline(fill)
    lw = kit.line_width(s)
    body = (f"M{num(cx - s * 0.5)} {num(cy + s * 0.5)} Q{num(cx - s * 0.5)} {num(cy + s * 0.05)} "
            f"{num(cx)} {num(cy + s * 0.05)} Q{num(cx + s * 0.5)} {num(cy + s * 0.05)} "
            f"{num(cx + s * 0.5)} {num(cy + s * 0.5)} Z")
    return path(body, fill, stroke=edge, width=lw) + circle(cx, cy - s * 0.22, s * 0.24, fill,
                                                            stroke=edge, width=lw)


def dress(cx, cy, s, fill):
    """A dress on a hanger: the sign of a styling play."""
    edge = outline(fill)
    lw = kit.line_width(s) * 0.8
    hook = (f"M{num(cx)} {num(cy - s * 0.42)} Q{num(cx)} {num(cy - s * 0.56)} "
            f"{num(cx + s * 0.08)} {num(cy - s * 0.56)}")
    hanger = (f"M{num(cx - s * 0.3)} {num(cy - s * 0.3)} L{num(cx)} {num(cy - s * 0.42)} "
              f"L{num(cx + s * 0.3)} {num(cy - s * 0.3)}")
    gown = (f"M{num(cx - s * 0.14)} {num(cy - s * 0.34)} L{num(cx + s * 0.14)} {num(cy - s * 0.34)} "
            f"L{num(cx + s * 0.1)} {num(cy - s * 0.06)} L{num(cx + s * 0.4)} {num(cy + s * 0.5)} "
            f"Q{num(cx)} {num(cy + s * 0.6)} {num(cx - s * 0.4)} {num(cy + s * 0.5)} "
            f"L{num(cx - s * 0.1)} {num(cy - s * 0.06)} Z")
    sash = rect(cx - s * 0.12, cy - s * 0.09, s * 0.24, s * 0.07, light(fill, 0.5), r=s * 0.03)
    return "".join([
        f'<path d="{hook}" fill="none" stroke="{edge}" stroke-width="{num(lw)}" '
        f'stroke-linecap="round"/>',
        f'<path d="{hanger}" fill="none" stroke="{edge}" stroke-width="{num(lw)}" '
        f'stroke-linecap="round" stroke-linejoin="round"/>',
        path(gown, fill, stroke=edge, width=lw), sash,
    ])


def dim(w, h, opacity=0.62):
    return rect(0, 0, w, h, P.shadow, opacity=opacity)
