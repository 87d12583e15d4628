"""The dress-up layers, their thumbnails, the avatars and the main screen's girl.

Layers are drawn in the body's pixels and moved into their own pictures; every thumbnail draws
the same item again, scaled into its frame, so an item is drawn once whatever shows it.
"""

from artkit import P, family, kit, light, outline, picture
from artkit import figure as fig
from artkit.dressing import compose, drawing, framed, look
from artkit.wardrobe import BOTTOM_SHAPES, CARRY, DRESS_SHAPES

CATEGORIES = range(1, 11)
TOOLS = range(1, 9)
SLOTS = range(1, 16)

# The part of the body each category's items are shown by in their thumbnails (x, y, w, h).
DRESS_FRAMES = {
    1: (58, 380, 800, 1990), 2: (44, 330, 880, 700), 3: (208, 760, 540, 1600), 4: (348, 2140, 280, 270),
    5: (4, 280, 280, 260), 6: (-46, 540, 320, 440), 7: (338, 410, 180, 200), 8: (314, 690, 280, 220),
    9: (884, 569, 500, 900), 10: (4, 37, 1024, 1600),
}
TOOL_FRAMES = {1: (288, 60, 264, 150), 2: (188, -170, 470, 560), 3: (288, 40, 264, 150), 4: (288, 60, 264, 150),
               5: (348, 150, 150, 110), 6: (124, -150, 560, 700), 7: (308, 250, 240, 220), 8: (238, 0, 380, 350)}


@family("DP_UseItmes_{c}_{k}.png", c=CATEGORIES, k=SLOTS)
def dress_layer(w, h, c, k):
    return fig.in_layer(f"C{c}", drawing(f"C{c}", k, f"d{c}_{k}"))


@picture("DP_UseItmes_1_0.png")
def start_dress(w, h):
    return fig.in_layer("C1", drawing("C1", 0, "d1_0"))


@family("MP_UseItmes_{t}_{k}.png", t=TOOLS, k=SLOTS)
def makeup_layer(w, h, t, k):
    return fig.in_layer(f"M{t}", drawing(f"M{t}", k, f"m{t}_{k}"))


@family("MP_UseItmes_{t}_0.png", t=(2, 4, 5, 6))
def start_makeup(w, h, t):
    return fig.in_layer(f"M{t}", drawing(f"M{t}", 0, f"m{t}_0"))


@family("MP_UseHair_Front_{k}.png", k=SLOTS)
def front_hair_layer(w, h, k):
    return fig.in_layer("FH", drawing("FH", k, f"fh{k}"))


# --- Thumbnails ---

def _card(w, h, fill):
    return kit.card(2, 2, w - 4, h - 4, fill)


def _on_card(w, h, art, pid):
    """A thumbnail's drawing kept inside its card."""
    lw = kit.line_width(min(w, h))
    return (f'<defs><clipPath id="{pid}"><rect x="{kit.num(2 + lw)}" y="{kit.num(2 + lw)}" width="{kit.num(w - 4 - 2 * lw)}" '
            f'height="{kit.num(h - 4 - 3 * lw)}" rx="{kit.num(w * 0.1)}"/></clipPath></defs>'
            f'<g clip-path="url(#{pid})">{art}</g>')


def _head(pid, hair=0, extra=""):
    """The head and shoulders with the start hair, for showing makeup on."""
    worn = look() if hair == 0 else look(M6=hair, M2=hair)
    return compose({k: v for k, v in worn.items() if k[0] == "M" or k == "FH"}, pid) + extra


def dress_thumb_art(c, k, pid):
    art = drawing(f"C{c}", k, pid)
    if c == 10:
        # Wings and capes are worn behind the body: a pale figure in front shows which way round.
        art += kit.group(fig.silhouette(P.lavender), opacity=0.9)
    return art


def tool_thumb_art(t, k, pid):
    if t == 6:
        return _head(pid, hair=k)
    if t == 2:
        worn = look(M2=k)
        return compose({key: v for key, v in worn.items() if key[0] == "M"}, pid)
    return _head(pid, extra=drawing(f"M{t}", k, pid + "i"))


# What the lowered hand carries reaches out from the hand by its kind (left, top, width, height
# from the hand): framed by the whole layer, a bouquet or a lantern was a speck in its thumbnail.
CARRY_FRAMES = {"parasol": (-50, -400, 430, 490), "balloons": (-130, -400, 460, 420),
                "bouquet": (-80, -280, 250, 340), "shopper": (-30, -20, 300, 400),
                "lantern": (-30, -250, 240, 420)}


def dress_frame(c, k):
    """The box a dress item is shown by: long items by their own length, others by their category."""
    if c == 9:
        left, top, w, h = CARRY_FRAMES[CARRY[(k - 1) % len(CARRY)]]
        hx, hy = fig.L.hand_r
        return (hx + left, hy + top, w, h)
    if c == 1:
        hem = DRESS_SHAPES[(k - 1) % len(DRESS_SHAPES)][1]
    elif c == 3:
        hem = BOTTOM_SHAPES[(k - 1) % len(BOTTOM_SHAPES)][1]
    else:
        return DRESS_FRAMES[c]
    top = DRESS_FRAMES[c][1]
    side = max(300, (hem - top) * 0.5)
    cx = fig.L.chest_x + 30
    return (cx - side, top - 20, 2 * side, hem - top + 90)


@family("DP_SubThumb_{c}_{k}.png", c=CATEGORIES, k=SLOTS)
def dress_thumb(w, h, c, k):
    art = framed(dress_thumb_art(c, k, f"t{c}_{k}"), dress_frame(c, k), w, h, pad=10)
    return _card(w, h, P.paper) + _on_card(w, h, art, f"tc{c}_{k}")


@family("MP_SubThumb_{t}_{k}.png", t=TOOLS, k=SLOTS)
def tool_thumb(w, h, t, k):
    art = framed(tool_thumb_art(t, k, f"u{t}_{k}"), TOOL_FRAMES[t], w, h, pad=8)
    return _card(w, h, P.paper) + _on_card(w, h, art, f"uc{t}_{k}")


@picture("MDSubThumb_0.png")
def remove_thumb(w, h):
    """The remove slot: a crossed-out ring."""
    r, cy = w * 0.28, h / 2 - 2
    edge = outline(P.rose)
    slash = f"M{w / 2 - r * 0.7} {cy + r * 0.7} L{w / 2 + r * 0.7} {cy - r * 0.7}"
    return (_card(w, h, P.paper)
            + kit.circle(w / 2, cy, r, "none", stroke=edge, width=13) + kit.circle(w / 2, cy, r, "none", stroke=P.rose, width=8)
            + f'<path d="{slash}" stroke="{edge}" stroke-width="13" stroke-linecap="round"/>'
            + f'<path d="{slash}" stroke="{P.rose}" stroke-width="8" stroke-linecap="round"/>')


# The item that stands for each category and tool on its main thumbnail.
# Shoes and belts by their most telling item: laced sneakers, a buckled belt.
DRESS_ICON = {1: 3, 2: 3, 3: 2, 4: 2, 5: 1, 6: 1, 7: 1, 8: 1, 9: 2, 10: 5}
# Main thumbnails that show their item closer than the item thumbnails do.
ICON_FRAMES = {9: (940, 580, 320, 420), 10: (84, 60, 760, 900)}
TOOL_ICON = {1: 6, 2: 2, 3: 3, 4: 2, 5: 3, 6: 5, 7: 2, 8: 3}


def _main_thumb(w, h, art, frame, selected):
    fill = P.pink if selected else P.lavender
    edge = outline(fill)
    ring = P.white if selected else light(fill, 0.5)
    r = w / 2 - 4
    parts = [kit.circle(w / 2, h / 2 + 2, r, edge),
             kit.circle(w / 2, h / 2, r - 2, fill, stroke=edge, width=4),
             kit.circle(w / 2, h / 2, r - 9, light(fill, 0.75), stroke=ring, width=5 if selected else 3)]
    cid = f"mt{abs(hash(frame)) % 10000}{int(selected)}"
    parts.append(f'<defs><clipPath id="{cid}"><circle cx="{w / 2}" cy="{h / 2}" r="{r - 11}"/></clipPath></defs>')
    parts.append(f'<g clip-path="url(#{cid})">' + framed(art, frame, w, h, pad=14) + "</g>")
    if selected:
        parts.append(kit.sparkle(w * 0.8, h * 0.2, w * 0.1, P.white) + kit.sparkle(w * 0.2, h * 0.78, w * 0.07, P.white))
    return "".join(parts)


def icon_frame(c):
    return ICON_FRAMES.get(c) or dress_frame(c, DRESS_ICON[c])


@family("DP_MainThumb_{c}.png", c=CATEGORIES)
def dress_main_thumb(w, h, c):
    return _main_thumb(w, h, dress_thumb_art(c, DRESS_ICON[c], f"dm{c}"), icon_frame(c), False)


@family("DP_MainThumb_Select_{c}.png", c=CATEGORIES)
def dress_main_thumb_selected(w, h, c):
    return _main_thumb(w, h, dress_thumb_art(c, DRESS_ICON[c], f"ds{c}"), icon_frame(c), True)


@family("MP_MainThumb_{t}.png", t=TOOLS)
def tool_main_thumb(w, h, t):
    return _main_thumb(w, h, tool_thumb_art(t, TOOL_ICON[t], f"tm{t}"), TOOL_FRAMES[t], False)


@family("MP_MainThumb_Select_{t}.png", t=TOOLS)
def tool_main_thumb_selected(w, h, t):
    return _main_thumb(w, h, tool_thumb_art(t, TOOL_ICON[t], f"ts{t}"), TOOL_FRAMES[t], True)


# --- The character outside the dress-up screen ---

AVATAR_LOOKS = [
    dict(M6=1, M2=1, M4=1), dict(M6=2, M2=2, M4=2, M8=1), dict(M6=3, M2=3, M4=3), dict(M6=4, M2=4, M4=4, M7=2),
    dict(M6=5, M2=5, M4=5, M8=3), dict(M6=6, M2=6, M4=6), dict(M6=7, M2=7, M4=7, M8=5), dict(M6=8, M2=8, M4=8),
    dict(M6=9, M2=9, M4=9, M8=9), dict(M6=10, M2=10, M4=10, M7=10), dict(M6=11, M2=11, M4=11), dict(M6=13, M2=13, M4=13, M8=13),
]
AVATAR_BACKS = [P.sky, P.mint, P.lemon, P.blush, P.lilac, P.peach, P.teal, P.candy, P.lavender, P.coral, P.ocean, P.pink]


@family("Avatar_{i}.png", i=range(1, 13))
def avatar(w, h, i):
    worn = look(**AVATAR_LOOKS[i - 1])
    head = compose({k: v for k, v in worn.items() if k[0] == "M" or k in ("FH", "C2")} | {"C2": i}, f"av{i}")
    fill = AVATAR_BACKS[i - 1]
    cid = f"avc{i}"
    return (kit.circle(w / 2, h / 2, w / 2 - 2, fill, stroke=outline(fill), width=4)
            + f'<defs><clipPath id="{cid}"><circle cx="{w / 2}" cy="{h / 2}" r="{w / 2 - 5}"/></clipPath></defs>'
            + f'<g clip-path="url(#{cid})">' + framed(head, (168, -130, 520, 600), w, h) + "</g>")


GIRL_LOOKS = {1: dict(C1=3, M6=2, M2=2, M1=1, M5=1, M8=2, C10=1, C5=1, C4=3),
              2: dict(C2=2, C3=2, M6=4, M2=4, M4=7, M5=3, C6=2, C8=2, C4=2, M7=2)}


@family("MS_Girl_{n}.png", n=(1, 2))
def main_screen_girl(w, h, n):
    # Drawn at four fifths and standing a little high in the picture, so the faces show below the
    # title and the feet above the bottom row of buttons.
    return framed(compose(look(**GIRL_LOOKS[n]), f"ms{n}", with_shadow=True), (-166.5, -661, 1357, 3214), w, h)
