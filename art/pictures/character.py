"""The dress-up character: the body, its shadow and the white glow behind its head."""

from artkit import P, kit, picture
from artkit import figure as fig


@picture("MD_Body.png")
def body(w, h):
    return fig.body("body")


@picture("DP_Char_Shadow.png")
def shadow(w, h):
    return kit.ellipse(w / 2, h / 2, w * 0.46, h * 0.36, P.shadow, opacity=0.22) + kit.ellipse(
        w / 2, h / 2, w * 0.3, h * 0.22, P.shadow, opacity=0.12)


@picture("MD_WhitePart.png")
def white_part(w, h):
    return kit.radial_glow("white", w / 2, h / 2, w / 2, P.white, opacity=0.85)
