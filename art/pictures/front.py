"""The start loading screen, the level loading screen and the exit popup."""

import math

from artkit import kit, scenery
from artkit.kit import circle, group, num, rect, text
from artkit.palette import P, mix, outline
from artkit.registry import family, picture

# The start screen's background is stretched 1.7 times vertically by the game.
START_STRETCH = 1.7
# The exit question is stretched by these factors; its words are drawn widened by their ratio
# (librsvg lays text out wrongly under an uneven scale, so the widening is one of size).
QUESTION_STRETCH = (640 / 768, 1136 / 1024)


@picture("KWLZ_BG.png")
def start_background(w, h):
    squash = 1 / START_STRETCH
    return "".join([
        scenery.backdrop("kwlz", w, h, P.night, P.violet, "KWLZ_BG", bokeh=16, sparkles=22,
                         squash=squash),
        group(kit.radial_glow("kwlz-glow", 0, 0, w * 0.7, P.pink, 0.45),
              transform=f"translate({num(w / 2)} {num(h * 0.62)}) scale(1 {num(squash)})"),
    ])


@picture("KWLZ_Title.png", "MS_Title.png")
def title(w, h):
    return scenery.wordmark(w, h)


@picture("KWLZ_Pro_1.png")
def start_bar_frame(w, h):
    return scenery.bar_track(w, h, P.violet)


@picture("KWLZ_Pro_2.png")
def start_bar(w, h):
    return scenery.bar_fill(w, h, P.pink)


@picture("Loading_Screen_Progress_Back_fgmkarr.png")
def loading_bar_frame(w, h):
    return scenery.bar_track(w, h, P.ocean)


@picture("Loading_Screen_Progress_fgmkarr.png")
def loading_bar(w, h):
    return scenery.bar_fill(w, h, P.mint)


@picture("lodingscreen.png")
def loading_background(w, h):
    return "".join([
        scenery.backdrop("loding", w, h, P.lavender, P.blush, "lodingscreen", bokeh=22,
                         sparkles=18),
        scenery.hearts(w, h, "lodingscreen-hearts", 16, P.white, 0.35),
    ])


@family("Loading_Img_{i}.png", i=range(1, 5))
def loading_spinner(w, h, i):
    """A ring of dots whose bright pair runs round, about a beating heart: four frames."""
    cx, cy = w / 2, h / 2
    ring = min(w, h) * 0.38
    parts = [circle(cx, cy, min(w, h) * 0.47, P.white, opacity=0.35)]
    for k in range(8):
        a = 2 * math.pi * k / 8 - math.pi / 2
        lit = (k - 2 * (i - 1)) % 8 in (0, 1)
        colour = P.rose if lit else P.blush
        r = min(w, h) * (0.075 if lit else 0.055)
        parts.append(circle(cx + ring * math.cos(a), cy + ring * math.sin(a), r, colour,
                            stroke=outline(colour), width=kit.line_width(r * 2)))
    beat = (1.0, 1.1, 1.0, 0.92)[i - 1]
    s = min(w, h) * 0.22 * beat
    parts.append(kit.icon("heart", cx, cy + s * 0.05, s * 2, P.pink, outline(P.pink)))
    return "".join(parts)


@picture("DMComplateDot.png")
def red_dot(w, h):
    r = min(w, h) / 2
    return (circle(w / 2, h / 2, r - 1, P.white) +
            circle(w / 2, h / 2, r * 0.74, P.cherry, stroke=outline(P.cherry), width=r * 0.12) +
            kit.ellipse(w / 2 - r * 0.2, h / 2 - r * 0.3, r * 0.3, r * 0.16, P.white, opacity=0.6))


def single_play_emblem(cx, cy, r):
    return scenery.dress(cx, cy, r * 1.6, P.white)


def battle_emblem(cx, cy, r):
    return scenery.vs_badge(cx, cy, r * 0.78)


@family("ExitLevel_{i}.png", i=(1, 2))
def level_tile(w, h, i):
    if i == 1:
        return scenery.tile_frame(w, h, P.pink, "Dress Up", single_play_emblem, "Single play")
    return scenery.tile_frame(w, h, P.violet, "Battle", battle_emblem, "Beat a rival")


@picture("New_Exit_yes.png")
def exit_yes(w, h):
    return kit.labelled_round_button(w, h, P.grass, "check", "YES")


@picture("New_Exit_no.png")
def exit_no(w, h):
    return kit.labelled_round_button(w, h, P.cherry, "close", "NO")


@picture("Exit_more game.png")
def exit_more_games(w, h):
    return kit.labelled_round_button(w, h, P.ocean, "grid", "MORE")


@picture("New_exit_popupText.png")
def exit_question(w, h):
    sx, sy = QUESTION_STRETCH
    widen = sy / sx
    title, note = "Leave this level?", "Your look so far will not be scored."
    title_size = h * 0.15
    note_size = h * 0.07
    return "".join([
        kit.board(0, 0, w, h, P.rose, inner=P.candy),
        text(w / 2, h * 0.34, title, title_size, P.rose, stroke=P.white,
             width=len(title) * title_size * 0.55 * widen),
        text(w / 2, h * 0.62, note, note_size, outline(P.rose, 0.5), font=kit.TEXT_FONT,
             weight="bold", width=len(note) * note_size * 0.5 * widen),
    ])


@picture("Icon_Frame.png")
def icon_frame(w, h):
    """A frame around the 100 x 100 icon ad, which sits 10 units above the frame's centre."""
    fill = P.lemon
    edge = outline(P.gold)
    hole = min(w, h) * 100 / 130
    x0, y0 = (w - hole) / 2, h / 2 - 10 * h / 130 - hole / 2
    lw = kit.line_width(w)
    pad = min(lw * 1.6, y0)
    return "".join([
        rect(lw / 2, lw / 2, w - lw, h - lw, fill, r=pad * 2, stroke=edge, width=lw),
        rect(x0, y0, hole, hole, mix(P.cream, P.white, 0.5), r=pad),
        text(w / 2, (y0 + hole + h - lw) / 2, "AD", (h - y0 - hole) * 0.55, P.white, stroke=edge),
    ])


@picture("DDBlack_Part.png")
def bottom_mask(w, h):
    return rect(0, 0, w, h, P.shadow)


@picture("Transprant.png")
def popup_dim(w, h):
    return scenery.dim(w, h)
