"""The profile: its board with the statistics' captions, the level tags, the avatar popup and
the flags."""

from artkit import kit
from artkit.kit import circle, num, path, polygon, rect, text
from artkit.palette import P, light, outline
from artkit.registry import family, picture

# The board is drawn at 600 x 820 and placed with its centre on (320, 568) of the design, so a
# design point (x, y) is the board's pixel (x - 20, 978 - y).
BOARD_LEFT, BOARD_TOP = 20, 978
# Statistic rows: the design height of each value and its caption.
SINGLE_ROWS = ((545, "Games Played"), (495, "Average Score"), (446, "Coins Earned"))
BATTLE_ROWS = ((326, "Battles Played"), (276, "Battles Won"), (226, "Coins Earned"))
VALUE_X = 465

# The level tags by rank, lowest first; the colour climbs from soft to gold.
RANKS = (
    ("Newbie", P.stone), ("Rookie", P.sky), ("Trendy", P.mint), ("Chic", P.teal),
    ("Stylish", P.lilac), ("Glam", P.violet), ("Fab", P.pink), ("Diva", P.rose),
    ("Starlet", P.coral), ("Star", P.cherry), ("Superstar", P.ocean), ("Icon", P.night),
    ("Legend", P.gold),
)


def board_point(x, y):
    return x - BOARD_LEFT, BOARD_TOP - y


@picture("Profile_Popup.png")
def profile_board(w, h):
    fill = P.ocean
    ink = outline(fill, 0.55)
    # A short ribbon: the avatar stands just below it and the close button beside it.
    parts = [kit.titled_board(w, h, fill, "My Profile", ribbon=(0.56, 0.08))]
    # The avatar's place and the band with the coins and the level.
    ax, ay = board_point(315, 831)
    parts.append(circle(ax, ay, 78, P.white, stroke=light(fill, 0.3), width=6))
    band = outline(fill, 0.2)
    cx, cy = board_point(222, 692)
    parts.append(rect(cx - 62, cy - 60, 124, 120, band, r=30, opacity=0.8))
    lx, ly = board_point(367, 698)
    parts.append(rect(lx - 78, ly - 56, 156, 112, band, r=30, opacity=0.8))
    for (top, title, rows) in ((598, "Single Play", SINGLE_ROWS), (376, "Battle", BATTLE_ROWS)):
        hx, hy = board_point(320, top)
        parts.append(kit.pill_button(hx - 150, hy - 24, 300, 48,
                                     P.pink if title == "Single Play" else P.violet,
                                     label=title))
        for y, caption in rows:
            px, py = board_point(VALUE_X, y)
            parts.append(rect(70, py - 21, w - 140, 42, P.white, r=21, opacity=0.75))
            # Comfortaa's central baseline sits high: lowered, the caption lines up with its value.
            parts.append(text(92, py + 7, caption, 24, ink, font=kit.TEXT_FONT, anchor="start",
                              weight="bold"))
            parts.append(rect(px - 55, py - 17, 110, 34, light(fill, 0.2), r=17))
    return "".join(parts)


@family("Profile_Tag_{i}.png", i=range(1, 14))
def level_tag(w, h, i):
    name, fill = RANKS[i - 1]
    parts = [kit.tag(0, h * 0.1, w, h * 0.8, fill, name)]
    if i >= 9:
        parts.append(kit.star(w * 0.1, h * 0.18, h * 0.18, P.lemon))
    return "".join(parts)


@picture("Avatar_Edit.png")
def avatar_edit(w, h):
    # The game centres it on the avatar, and drawn the avatar's size it would hide the face: the
    # pencil sits on the avatar's rim, bottom right, where a player looks for "change".
    r = min(w, h) * 0.2
    return kit.round_button(w - r * 1.15, h - r * 1.15, r, P.rose, "pencil")


@picture("Avtar_Popup.png")
def avatar_popup(w, h):
    """The avatar chooser: a board with twelve round seats, four rows of three."""
    fill = P.violet
    parts = [kit.titled_board(w, h, fill, "Choose Avatar", ribbon=(0.7, 0.12))]
    # The board is centred on (320, 559): wide enough that the outer seats stand inside its rim.
    left, top = 320 - w / 2, 559 + h / 2
    for y in (785, 635, 485, 335):
        for x in (110, 320, 530):
            parts.append(circle(x - left, top - y, 70, light(fill, 0.55), stroke=light(fill, 0.2),
                                width=5))
    return "".join(parts)


@picture("Avtar_SaveBtn.png")
def save_button(w, h):
    return kit.pill_button(0, 0, w, h, P.grass, label="Save", icon_name="check")


@picture("Avtar_Selected.png")
def avatar_selected(w, h):
    return kit.round_button(w / 2, h / 2, min(w, h) / 2, P.grass, "check")


def _flag(w, h, design):
    """Seven flags of the game's own: bold shapes on two or three colours of the palette."""
    field = {
        1: [rect(0, 0, w, h, P.pink), kit.icon("heart", w / 2, h / 2, h * 0.7, P.white, P.rose)],
        2: [rect(0, 0, w, h, P.mint)] + [
            circle(w * t, h * (0.8 - 0.6 * t), h * 0.17, P.rose) for t in (0.2, 0.5, 0.8)],
        3: [rect(0, 0, w, h, P.violet), rect(0, h * 0.36, w, h * 0.28, P.lemon),
            circle(w * 0.72, h * 0.5, h * 0.2, P.white)],
        4: [rect(0, 0, w, h, P.mint), polygon([(0, h), (w, 0), (w, h)], P.ocean),
            kit.sparkle(w * 0.3, h * 0.32, h * 0.22, P.white)],
        5: [rect(0, 0, w, h, P.coral)] + [
            rect(x, y, w / 4, h / 3, P.cream) for x in (0, w / 2) for y in (0, h * 2 / 3)
        ] + [rect(w / 4, h / 3, w / 4, h / 3, P.cream), rect(w * 3 / 4, h / 3, w / 4, h / 3,
                                                             P.cream)],
        6: [rect(0, 0, w, h, P.night),
            path(f"M0 {num(h * 0.7)} Q{num(w * 0.25)} {num(h * 0.45)} {num(w * 0.5)} "
                 f"{num(h * 0.7)} T{num(w)} {num(h * 0.7)} L{num(w)} {num(h)} L0 {num(h)} Z",
                 P.sky),
            kit.star(w * 0.7, h * 0.3, h * 0.2, P.lemon, stroke=False)],
        7: [rect(0, 0, w, h, P.lemon), circle(w / 2, h / 2, h * 0.36, P.rose),
            circle(w / 2, h / 2, h * 0.2, P.lemon), circle(w / 2, h / 2, h * 0.08, P.rose)],
    }[design]
    lw = kit.line_width(h) * 0.6
    clip = f"flag{design}"
    return (f'<defs><clipPath id="{clip}"><rect x="{num(lw)}" y="{num(lw)}" '
            f'width="{num(w - 2 * lw)}" height="{num(h - 2 * lw)}" rx="{num(h * 0.12)}"/>'
            f'</clipPath></defs><g clip-path="url(#{clip})">' + "".join(field) + "</g>" +
            rect(lw, lw, w - 2 * lw, h - 2 * lw, "none", r=h * 0.12, stroke=P.ink, width=lw))


@family("Avatar_Flag_{i}.png", i=range(1, 8))
def avatar_flag(w, h, i):
    return _flag(w, h, i)
