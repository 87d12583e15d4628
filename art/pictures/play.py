"""The dress-up screen's frame: its panels, buttons, locks, popups and the score popup."""

from artkit import P, kit, light, outline, picture


def side_panel(w, h, fill):
    """A full-height side panel: a rounded column with a lighter well down its middle."""
    lw = kit.line_width(w) * 1.4
    edge = outline(fill, 0.3)
    inset = w * 0.1
    return "".join([
        kit.rect(lw / 2, -w * 0.2, w - lw, h + w * 0.4, fill, r=w * 0.22, stroke=edge, width=lw),
        kit.rect(inset, w * 0.18, w - 2 * inset, h - w * 0.36, light(fill, 0.55), r=w * 0.16),
        kit.rect(inset + w * 0.06, w * 0.24, w * 0.06, h - w * 0.48, P.white, r=w * 0.03,
                 opacity=0.35),
    ])


@picture("MD_MainSide_Panel.png")
def item_panel(w, h):
    return side_panel(w, h, P.lilac)


@picture("MD_SubSide_Panel.png")
def category_panel(w, h):
    return side_panel(w, h, P.pink)


@picture("MD_Preview_Panel.png")
def preview_panel(w, h):
    # A tray along the bottom that the Back, Share and Submit buttons sit on.
    return kit.card(w * 0.03, h * 0.12, w * 0.94, h * 0.8, light(P.lilac, 0.35), r=h * 0.3)


@picture("preview_Btn.png")
def preview_button(w, h):
    return kit.round_button(w / 2, h / 2, min(w, h) / 2, P.sky, "eye")


@picture("MK_InfoBtn.png")
def info_button(w, h):
    return kit.round_button(w / 2, h / 2, min(w, h) / 2, P.violet, "info")


@picture("InfoPopBtn.png")
def info_close(w, h):
    return kit.round_button(w / 2, h / 2, min(w, h) / 2, P.cherry, "close")


@picture("MD_RedirectBtn_1.png")
def to_makeup(w, h):
    # In dress mode the switch leads to makeup.
    return kit.labelled_round_button(w, h, P.rose, "lipstick", "Makeup")


@picture("MD_RedirectBtn_2.png")
def to_dress(w, h):
    return kit.labelled_round_button(w, h, P.teal, "hanger", "Dress")


@picture("preview_Back.png")
def preview_back(w, h):
    return kit.labelled_round_button(w, h, P.violet, "back", "Back")


@picture("preview_Share.png")
def preview_share(w, h):
    return kit.labelled_round_button(w, h, P.sky, "share", "Share")


@picture("preview_Submit.png")
def preview_submit(w, h):
    return kit.labelled_round_button(w, h, P.mint, "check", "Submit")


@picture("PnlCoinButton.png")
def coin_lock(w, h):
    # The price is the game's own label, drawn over the middle.
    return kit.coin(w / 2, h / 2, min(w, h) / 2 - 1, 1.0)


@picture("InfoPopup.png")
def info_popup(w, h):
    return kit.titled_board(w, h, P.lilac, "How to Play", [
        "Pick a category on the pink panel,",
        "then an item from the list beside it.",
        "Switch to makeup with the lipstick.",
        "Locked items open with coins or",
        "a video. Tap the eye to look, then",
        "Submit for your style score!",
        "",
        "In a battle, beat the clock and",
        "outshine your rival in 3 rounds.",
    ], body_top=0.27)


@picture("TimesUp_Popup.png")
def times_up(w, h):
    return kit.titled_board(w, h, P.sky, "Time's Up!", [
        "The clock has run out.",
        "Submit your look now, or watch",
        "a video for 20 more seconds.",
    ], body_top=0.3)


@picture("TimeCompletePopup.png")
def time_complete(w, h):
    return kit.titled_board(w, h, P.sky, "Time Over", [
        "Nothing was styled in time.",
        "Dress her up faster",
        "in the next battle!",
    ], body_top=0.34) + kit.star(w * 0.5, h * 0.62, h * 0.09, P.lemon)


@picture("InternationalMode_Popup.png")
def notice(w, h):
    return kit.titled_board(w, h, P.lilac, "Not Yet!", [
        "Style something first:",
        "choose a dress or some",
        "makeup, then Submit.",
    ], body_top=0.34) + kit.icon("hanger", w * 0.5, h * 0.62, h * 0.14, P.white,
                                 outline(P.lilac))


@picture("OpPoDP_Popup.png")
def opponent_styling(w, h):
    return kit.titled_board(w, h, P.peach, "Hold On!", [
        "Your rival is still styling.",
        "Restyle your look while",
        "you wait, or submit it now.",
    ], body_top=0.28)


@picture("Opp_TimingPopup.png")
def opponent_timing(w, h):
    # The game writes "Remaining Time:" and the clock across the middle.
    board = kit.titled_board(w, h, P.peach, "Waiting...", [
        "Your rival is finishing her look.",
    ], body_top=0.26)
    clear = kit.rect(w * 0.16, h * 0.4, w * 0.68, h * 0.24, P.white, r=h * 0.05, opacity=0.75)
    return board + clear


@picture("OkayBtn.png")
def okay(w, h):
    return kit.pill_button(0, 0, w, h, P.mint, "Okay")


@picture("TimesUp_Submit.png")
def times_up_submit(w, h):
    return kit.pill_button(0, 0, w, h, P.mint, "Submit", icon_name="check")


@picture("TimeComplete_GoBtn.png")
def go(w, h):
    return kit.pill_button(0, 0, w, h, P.mint, "Go", icon_name="play")


@picture("OpPoDP_Popup_Restyle.png")
def restyle(w, h):
    return kit.pill_button(0, 0, w, h, P.violet, "Restyle", icon_name="hanger")


@picture("OpPoDP_Popup_Submit_Anyway.png")
def submit_anyway(w, h):
    return kit.pill_button(0, 0, w, h, P.rose, "Submit Anyway")


@picture("preview_Popup.png")
def score_popup(w, h):
    # The game writes the score on the panel, the reward and Continue below it. The board is
    # centred on (320, 568) of the design and reaches down under Continue (design y 220), so the
    # white word stands on the deep fill like everything else the popup says.
    top = 568 + h / 2

    def y(design):
        return top - design

    pad = w * 0.04
    board_top, board_bottom = y(837), y(172)
    return "".join([
        kit.rays(w / 2, y(773), w * 0.5, light(P.lemon, 0.3), count=14, opacity=0.55),
        kit.board(pad, board_top, w - 2 * pad, board_bottom - board_top, P.violet,
                  inner=light(P.violet, 0.12)),
        kit.badge(w / 2, y(824), 58, P.gold, points=14),
        kit.star(w / 2, y(824), 32, P.white, stroke=False),
        kit.star(w * 0.22, y(786), 22, P.lemon),
        kit.star(w * 0.78, y(786), 22, P.lemon),
    ])


@picture("preview_Score_Panel.png")
def score_panel(w, h):
    return kit.rect(w * 0.02, h * 0.08, w * 0.96, h * 0.84, P.rose, r=h * 0.4,
                    stroke=outline(P.rose), width=kit.line_width(h))


@picture("preview_GetExtraCoinBtn.png")
def extra_coins(w, h):
    # Video, "x2", a coin: the coin stands beside the word, where it cannot cover it.
    face_cy = h * 0.46
    left, right = h * 0.8, w - h * 0.85
    return (kit.pill_button(0, 0, w, h, P.gold, icon_name="video")
            + kit.text((left + right) / 2, face_cy, "x2 Coins",
                       kit.fit_text_size("x2 Coins", right - left, h * 0.46), P.white,
                       stroke=outline(P.gold))
            + kit.coin(w - h * 0.52, face_cy, h * 0.25, 1.0))
