"""The level screen: its background, board, level cards, new tags and the round buttons the
front, meta and play screens share."""

from artkit import kit, scenery
from artkit.kit import circle, rect, text
from artkit.palette import P, light, mix, outline
from artkit.registry import family, picture


@picture("LS_BG.png")
def level_background(w, h):
    return "".join([
        scenery.backdrop("lsbg", w, h, P.lilac, P.pink, "LS_BG", bokeh=14, sparkles=16),
        scenery.polka(w, h, P.white, w * 0.1, w * 0.012, 0.18),
        scenery.hearts(w, h, "LS_BG-hearts", 12, P.white, 0.3),
    ])


@picture("PlayArea_popup.png")
def play_area_board(w, h):
    return kit.board(0, 0, w, h, P.violet, inner=mix(P.lavender, P.white, 0.3), r=w * 0.08)


def card_scene(w, h, fill, title, sub, emblem):
    """A big level card: a coloured card, a picture on the left, its name and what it is."""
    parts = [kit.card(0, 0, w, h, fill, r=h * 0.12)]
    lw = kit.line_width(h)
    parts.append(rect(lw * 2, lw * 2, w - lw * 4, h * 0.5, light(fill, 0.22), r=h * 0.1,
                      opacity=0.55))
    parts.append(scenery.polka(w, h * 0.9, P.white, h * 0.12, h * 0.012, 0.2, y0=h * 0.05))
    parts.append(emblem(w * 0.24, h * 0.54, h * 0.3))
    tx = w * 0.68
    parts.append(text(tx, h * 0.33, title, kit.fit_text_size(title, w * 0.5, h * 0.22), P.white,
                      stroke=outline(fill, 0.5)))
    parts.append(text(tx, h * 0.52, sub, min(h * 0.065, w * 0.55 / (len(sub) * 0.56)),
                      outline(fill, 0.6), font=kit.TEXT_FONT, weight="bold"))
    bw, bh = w * 0.36, h * 0.22
    parts.append(kit.pill_button(tx - bw / 2, h * 0.66, bw, bh, P.grass, label="Play",
                                 icon_name="play"))
    return "".join(parts)


def single_emblem(cx, cy, r):
    return (kit.round_button(cx, cy, r, P.candy) +
            scenery.dress(cx, cy + r * 0.05, r * 1.5, P.rose) +
            kit.sparkle(cx + r * 0.7, cy - r * 0.7, r * 0.25, P.white))


def battle_emblem(cx, cy, r):
    return (kit.round_button(cx, cy, r, P.lavender) +
            scenery.figure(cx - r * 0.42, cy + r * 0.08, r * 0.8, P.pink) +
            scenery.figure(cx + r * 0.42, cy + r * 0.08, r * 0.8, P.sky) +
            scenery.vs_badge(cx, cy + r * 0.55, r * 0.36))


@family("LevelScreenLevel_{i}.png", i=(1, 2))
def level_card(w, h, i):
    if i == 1:
        return card_scene(w, h, P.pink, "Dress Up", "Style a look, win coins", single_emblem)
    return card_scene(w, h, P.violet, "Battle", "Beat a rival in 2 minutes", battle_emblem)


@family("NewTag_{i}.png", i=(1, 2, 3))
def new_tag(w, h, i):
    """The "new" flag: its colour warms and a glint runs across it, frame by frame."""
    fill = (P.cherry, P.coral, P.rose)[i - 1]
    parts = [kit.tag(0, 0, w, h, fill, "NEW")]
    parts.append(kit.sparkle(w * (0.2 + 0.3 * (i - 1)), h * 0.22, h * 0.2, P.white,
                             opacity=0.9))
    return "".join(parts)


# The share of the profile picture the pill takes: the red dot the game pins 211 units in from the
# left sits on the pill's end, and the spinning coin of the coin panel begins just past it.
PROFILE_PILL = 0.8


@picture("LevelS_Profile.png")
def profile_button(w, h):
    """The profile button: a pill with a face on its left and the word."""
    fill = P.ocean
    w *= PROFILE_PILL
    parts = [kit.pill_button(0, h * 0.08, w, h * 0.84, fill)]
    r = h * 0.32
    parts.append(circle(h * 0.5, h * 0.46, r, P.white, stroke=outline(fill), width=kit.line_width(h)))
    parts.append(scenery.figure(h * 0.5, h * 0.52, r * 1.3, P.pink))
    # The word is pressed a little narrower so that it reads at a size of its own.
    left = h * 0.5 + r + h * 0.12
    right = w - h * 0.3
    parts.append(text((left + right) / 2, h * 0.5, "Profile", h * 0.32, P.white,
                      stroke=outline(fill), width=right - left))
    return "".join(parts)


def round_icon_button(w, h, fill, icon_name):
    return kit.round_button(w / 2, h / 2, min(w, h) / 2, fill, icon_name)


@picture("New_Whatsapp.png")
def share_button(w, h):
    return round_icon_button(w, h, P.teal, "share")


@picture("New_Youtube_Btn.png", "New_youtube-button-.png")
def video_button(w, h):
    return round_icon_button(w, h, P.violet, "video")


@picture("New_more-game.png")
def more_games_button(w, h):
    return round_icon_button(w, h, P.ocean, "grid")


@picture("New_play-game.png")
def play_game_button(w, h):
    # It opens the choice of game modes mid-play: a play arrow there would read as "done".
    return round_icon_button(w, h, P.grass, "games")


@picture("New_level_btn.png")
def level_button(w, h):
    return round_icon_button(w, h, P.rose, "home")


@picture("New_close.png", "Popup_CloseBtn.png")
def close_button(w, h):
    return round_icon_button(w, h, P.cherry, "close")


@picture("VideoButton.png")
def video_badge(w, h):
    return round_icon_button(w, h, P.coral, "video")


@picture("Makeup_Background.png")
def dressing_room(w, h):
    """A dressing room: striped wallpaper, a skirting rail and a soft floor."""
    floor = h * 0.84
    stripes = "".join(
        rect(x, 0, w * 0.05, floor, P.white, opacity=0.22)
        for x in [w * k / 10 for k in range(10)])
    return "".join([
        kit.vertical_gradient("mkbg", 0, 0, w, floor, P.candy, P.blush),
        stripes,
        scenery.hearts(w, floor, "Makeup_Background", 10, P.white, 0.35),
        rect(0, floor, w, h - floor, P.peach),
        rect(0, floor - h * 0.012, w, h * 0.024, outline(P.peach, 0.15)),
        kit.radial_glow("mkbg-glow", w / 2, h * 0.42, w * 0.6, P.white, 0.45),
    ])
