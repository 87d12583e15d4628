"""The main screen: its stage, curtains, glitter and lights, and the play button."""

import math
import random

from artkit import kit, scenery
from artkit.kit import circle, ellipse, group, num, path, rect, sparkle, text
from artkit.palette import P, light, mix, outline
from artkit.registry import family, picture


@picture("MS_BG.png")
def main_background(w, h):
    """A stage: a glowing back wall, spotlight beams and a runway floor at the bottom."""
    floor = h * 0.8
    parts = [scenery.backdrop("msbg", w, h, P.violet, P.pink, "MS_BG", bokeh=20, sparkles=26)]
    for x, turn in ((w * 0.2, 14), (w * 0.8, -14), (w * 0.5, 0)):
        beam = (f"M{num(x - w * 0.04)} 0 L{num(x + w * 0.04)} 0 L{num(x + w * 0.22)} {num(floor)} "
                f"L{num(x - w * 0.22)} {num(floor)} Z")
        parts.append(group(path(beam, P.white, opacity=0.1),
                           transform=f"rotate({num(turn)} {num(x)} 0)"))
    parts.append(kit.radial_glow("msbg-glow", w / 2, h * 0.45, w * 0.6, P.candy, 0.4))
    parts.append(rect(0, floor, w, h - floor, mix(P.rose, P.night, 0.35)))
    parts.append(ellipse(w / 2, floor + h * 0.02, w * 0.46, h * 0.035, light(P.rose, 0.3),
                         opacity=0.9))
    for k in range(9):
        x = w * (k + 0.5) / 9
        parts.append(circle(x, floor + h * 0.006, w * 0.009, P.lemon, opacity=0.9))
    return "".join(parts)


@picture("MS_Cartain.png")
def curtains(w, h):
    """Stage curtains down both sides and a scalloped valance across the top."""
    fill = P.cherry
    edge = outline(fill)
    lw = kit.line_width(w * 0.1)
    side = w * 0.14
    parts = []
    for flip in (False, True):
        d = (f"M0 0 L{num(side)} 0 Q{num(side * 0.55)} {num(h * 0.4)} {num(side * 0.8)} "
             f"{num(h * 0.62)} Q{num(side * 0.35)} {num(h * 0.62)} {num(side * 0.5)} {num(h)} "
             f"L0 {num(h)} Z")
        folds = "".join(
            path(f"M{num(side * t)} {num(h * 0.08)} Q{num(side * t * 0.7)} {num(h * 0.45)} "
                 f"{num(side * t * 0.55)} {num(h * 0.95)}", "none", stroke=light(fill, 0.25),
                 width=lw * 0.8)
            for t in (0.35, 0.7))
        tie = ellipse(side * 0.62, h * 0.62, side * 0.28, h * 0.012, P.gold,
                      stroke=outline(P.gold), width=lw * 0.6)
        body = path(d, fill, stroke=edge, width=lw) + folds + tie
        parts.append(group(body, transform=f"translate({num(w)} 0) scale(-1 1)") if flip else body)
    scallops = 7
    top = h * 0.035
    d = f"M0 0 L{num(w)} 0 L{num(w)} {num(top)}"
    for k in range(scallops, 0, -1):
        x0 = w * k / scallops
        x1 = w * (k - 1) / scallops
        d += f" Q{num((x0 + x1) / 2)} {num(top + h * 0.045)} {num(x1)} {num(top)}"
    d += " Z"
    parts.append(path(d, fill, stroke=edge, width=lw))
    parts.append(rect(0, 0, w, top * 0.5, P.gold, stroke=outline(P.gold), width=lw * 0.6))
    return "".join(parts)


@family("MS_Glitter_{i}.png", i=(1, 2))
def glitter(w, h, i):
    """Light added onto the title: a turning ring of glints (1) and a burst that flashes (2)."""
    cx, cy = w / 2, h / 2
    rng = random.Random(f"MS_Glitter_{i}")
    parts = []
    if i == 1:
        for k in range(12):
            a = 2 * math.pi * k / 12
            r = w * (0.42 if k % 2 == 0 else 0.36)
            parts.append(sparkle(cx + r * math.cos(a), cy + r * math.sin(a),
                                 w * (0.05 if k % 2 == 0 else 0.03), P.white, opacity=0.9))
        parts.append(circle(cx, cy, w * 0.39, "none", stroke=P.white, width=w * 0.006,
                            opacity=0.35))
    else:
        parts.append(kit.radial_glow("glitter2", cx, cy, w * 0.45, P.lemon, 0.5))
        parts.append(kit.rays(cx, cy, w * 0.48, P.white, count=12, opacity=0.18))
        for _ in range(10):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(0.15, 0.42) * w
            parts.append(sparkle(cx + r * math.cos(a), cy + r * math.sin(a),
                                 rng.uniform(0.02, 0.045) * w, P.white, opacity=0.9))
    return "".join(parts)


@picture("MS_Light.png")
def flash_light(w, h):
    cx, cy = w / 2, h / 2
    return (kit.radial_glow("mslight", cx, cy, w / 2, P.white, 0.7) +
            sparkle(cx, cy, w * 0.42, P.white, opacity=0.95) +
            group(sparkle(0, 0, w * 0.22, P.white, opacity=0.8),
                  transform=f"translate({num(cx)} {num(cy)}) rotate(45)"))


@picture("MS_Play.png")
def play_button(w, h):
    """The big play pill; its word in capitals sits a little lower than the kit's mixed case."""
    fill = P.grass
    face_cy = h * 0.46
    size = h * 0.38
    return "".join([
        kit.pill_button(0, 0, w, h, fill),
        kit.icon("play", h * 0.58, face_cy, h * 0.46, P.white, outline(fill)),
        text(w * 0.6, face_cy + size * 0.08, "PLAY", size, P.white, stroke=outline(fill)),
    ])
