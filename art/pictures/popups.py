"""The level screen's popups: the coin panel and coins, more coins, and the rate popup."""

import math

from artkit import kit
from artkit.kit import rect, text
from artkit.palette import P, light, mix, outline
from artkit.registry import family, picture


@picture("Single_Coin.png")
def single_coin(w, h):
    return kit.coin(w / 2, h / 2, min(w, h) / 2)


@family("CoinAnimation_{i}.png", i=range(1, 7))
def spinning_coin(w, h, i):
    """Six frames of half a turn: the coin narrows to its edge and widens again."""
    turn = math.cos(math.pi * (i - 1) / 6)
    return kit.coin(w / 2, h / 2, min(w, h) / 2, turn=turn)


@picture("Makeup_CoinPanel.png")
def coin_panel(w, h):
    """The coin counter: a dark slot for the figure, room for the spinning coin on the left and a
    plus that says more coins are to be had."""
    fill = mix(P.night, P.violet, 0.3)
    edge = outline(fill, 0.3)
    lw = kit.line_width(h)
    parts = [rect(lw / 2, lw / 2 + h * 0.05, w - lw, h * 0.82, fill, r=h * 0.41, stroke=edge,
                  width=lw)]
    parts.append(rect(h * 0.6, h * 0.2, w - h * 1.4, h * 0.12, light(fill, 0.3), r=h * 0.06,
                      opacity=0.6))
    r = h * 0.3
    parts.append(kit.round_button(w - h * 0.42, h * 0.46, r, P.grass, "plus"))
    return "".join(parts)


@picture("MoreCoin_Popup.png")
def more_coins_popup(w, h):
    # The ribbon stays clear of the close button at the top right.
    parts = [kit.titled_board(w, h, P.violet, "More Coins", ribbon=(0.56, 0.12))]
    parts.append(text(w / 2, h * 0.765, "Watch a video, get 100 coins!", min(h * 0.045, w * 0.05),
                      outline(P.violet, 0.55), font=kit.TEXT_FONT, weight="bold"))
    return "".join(parts)


@picture("MoreCoin_WatchVideo_Buttob.png")
def watch_video_button(w, h):
    return kit.pill_button(0, 0, w, h, P.grass, label="Watch", icon_name="video")


@picture("MorePop_Coin.png")
def more_coins_picture(w, h):
    """A heap of coins with a big one standing in front and a +100 badge."""
    s = min(w, h)
    parts = []
    for dx, dy in ((-0.26, 0.28), (0.26, 0.28), (0, 0.3), (-0.14, 0.2), (0.14, 0.2)):
        parts.append(kit.ellipse(w / 2 + dx * s, h / 2 + dy * s, s * 0.16, s * 0.06, P.gold,
                                 stroke=outline(P.gold, 0.35), width=kit.line_width(s * 0.3)))
    parts.append(kit.coin(w / 2, h * 0.44, s * 0.33))
    parts.append(kit.badge(w * 0.78, h * 0.2, s * 0.2, P.rose, "+100"))
    parts.append(kit.sparkle(w * 0.2, h * 0.22, s * 0.08, P.white))
    return "".join(parts)


@picture("Popup_Rays.png")
def popup_rays(w, h):
    cx, cy = w / 2, h / 2
    return (kit.radial_glow("popup-rays", cx, cy, w / 2, P.lemon, 0.6) +
            kit.rays(cx, cy, w / 2, P.white, count=18, opacity=0.35))


@picture("RatePopup.png")
def rate_popup(w, h):
    parts = [kit.titled_board(w, h, P.rose, "Rate Us")]
    for k in range(5):
        x = w * (0.22 + 0.14 * k)
        lift = -h * 0.025 if k == 2 else (-h * 0.012 if k in (1, 3) else 0)
        parts.append(kit.star(x, h * 0.35 + lift, w * 0.065, P.lemon))
    size = min(h * 0.046, w * 0.05)
    lines = ("Enjoying the game?", "Tell us with five stars!")
    for k, line in enumerate(lines):
        parts.append(text(w / 2, h * 0.5 + k * size * 1.5, line, size, outline(P.rose, 0.55),
                          font=kit.TEXT_FONT, weight="bold"))
    return "".join(parts)


@picture("RatePopupBtn.png")
def rate_button(w, h):
    return kit.pill_button(0, 0, w, h, P.grass, label="Rate", icon_name="star")


@picture("RatePopupBtn1.png")
def later_button(w, h):
    return kit.pill_button(0, 0, w, h, P.lilac, label="Later")
