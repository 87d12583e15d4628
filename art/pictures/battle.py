"""A battle's pictures: matchmaking, the clock, the opponent's badges and the score reveal."""

from artkit import P, family, kit, light, mix, outline, picture


def vs_word(w, h, fill):
    """The VS mark: two bold letters on a burst."""
    edge = outline(fill)
    r = min(w, h) * 0.48
    burst = kit.star_points(w / 2, h / 2, r, points=12, inner=0.78)
    size = h * 0.5
    return (kit.polygon(burst, fill, stroke=edge, width=kit.line_width(r * 2))
            + kit.circle(w / 2, h / 2, r * 0.66, light(fill, 0.3), stroke=edge,
                         width=kit.line_width(r))
            + kit.text(w / 2, h * 0.5, "VS", size, P.white, stroke=outline(P.cherry, 0.2)))


@picture("BattleConn_VS.png", "BettleVS.png")
def vs(w, h):
    return vs_word(w, h, P.gold)


@picture("BattleConn_VSLight.png")
def vs_light(w, h):
    # Turned round and round behind the VS mark.
    return (kit.radial_glow("glow", w / 2, h / 2, w / 2, P.lemon, 0.8)
            + kit.rays(w / 2, h / 2, w / 2, P.white, count=18, opacity=0.45))


@picture("Connect_Level_2.png")
def battle_banner(w, h):
    # The banner's word is a picture of its own laid over it.
    edge = outline(P.violet)
    lw = kit.line_width(h)
    tail = h * 0.3
    parts = []
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - tail - lw)
        parts.append(kit.polygon([(x0, h * 0.25), (x0 + side * tail, h * 0.45),
                                  (x0, h * 0.65)], outline(P.violet, 0.15), stroke=edge, width=lw))
    parts.append(kit.rect(tail, h * 0.14, w - 2 * tail, h * 0.72, P.violet, r=h * 0.2, stroke=edge,
                          width=lw))
    parts.append(kit.rect(tail + h * 0.12, h * 0.24, w - 2 * tail - h * 0.24, h * 0.1,
                          light(P.violet, 0.5), r=h * 0.05, opacity=0.6))
    for x in (tail * 1.9, w - tail * 1.9):
        parts.append(kit.star(x, h * 0.5, h * 0.17, P.lemon))
    return "".join(parts)


@picture("Connect_Level_Text_2.png")
def battle_word(w, h):
    return kit.text(w / 2, h / 2, "BATTLE", h * 0.62, P.white, stroke=outline(P.violet, 0.5))


@picture("Connecting_Back.png")
def status_plate(w, h):
    # "Connecting..." is the game's own label.
    return kit.rect(2, 2, w - 4, h - 4, P.white, r=h * 0.45, stroke=outline(P.mint, 0.2),
                    width=kit.line_width(h))


@picture("Connect_Progress_1.png")
def bar_plate(w, h):
    return kit.progress_bar(0, 0, w, h, P.stone, full=0)


@family("Connect_Progress_1_{i}.png", i=(1, 2))
def bar_fill(w, h, i):
    return kit.progress_bar(0, 0, w, h, P.pink if i == 1 else P.sky, full=1.0)


@picture("TimeBox.png")
def clock_box(w, h):
    # The game writes the time across the box.
    edge = outline(P.night, 0.2)
    return (kit.rect(2, 2, w - 4, h - 4, P.night, r=h * 0.35, stroke=edge, width=kit.line_width(h))
            + kit.rect(h * 0.2, h * 0.14, w - h * 0.4, h * 0.16, light(P.night, 0.35), r=h * 0.08,
                       opacity=0.6))


@picture("Opposite_Time_Done.png")
def opponent_done(w, h):
    return kit.round_button(w / 2, h / 2, min(w, h) / 2, P.grass, "check")


@family("Bettle_CompareBtn_{i}.png", i=(1, 2, 3))
def round_badge(w, h, i):
    r = min(w, h) / 2
    edge = outline(P.rose)
    return (kit.badge(w / 2, h / 2, r, P.rose, points=14)
            + kit.text(w / 2, h * 0.36, "ROUND", r * 0.28, P.white, stroke=edge)
            + kit.text(w / 2, h * 0.6, str(i), r * 0.62, P.white, stroke=edge))


@picture("Bettle_Next.png")
def next_button(w, h):
    return kit.pill_button(0, 0, w, h, P.mint, "Next", icon_name="next")


@picture("Point_Box_1.png")
def point_box_hidden(w, h):
    edge = outline(P.violet)
    return (kit.card(0, 0, w, h, P.violet, r=h * 0.3)
            + kit.icon("question", w / 2, h * 0.46, h * 0.6, P.white, edge))


@picture("Point_Box.png")
def point_box(w, h):
    # The points are the game's own white label.
    return (kit.card(0, 0, w, h, P.rose, r=h * 0.3)
            + kit.star(h * 0.45, h * 0.45, h * 0.26, P.lemon)
            + kit.star(w - h * 0.45, h * 0.45, h * 0.26, P.lemon))


@picture("ScoreStar.png")
def score_star(w, h):
    return kit.star(w / 2, h / 2, min(w, h) / 2, P.lemon)


@picture("ScoreStar_Panel.png")
def score_panel(w, h):
    # Two halves, the player's on the left; the game puts the avatars and the scores on them.
    pad = w * 0.02
    half = (w - pad * 3) / 2
    # The score labels are white: the halves are deep enough to carry them.
    return (kit.card(pad, h * 0.08, half, h * 0.84, P.rose, r=h * 0.16)
            + kit.card(pad * 2 + half, h * 0.08, half, h * 0.84, P.ocean, r=h * 0.16)
            + vs_word_small(w / 2, h / 2, h * 0.22))


def vs_word_small(cx, cy, r):
    return (kit.circle(cx, cy, r, P.gold, stroke=outline(P.gold), width=kit.line_width(r * 2))
            + kit.text(cx, cy, "VS", r * 0.9, P.white, stroke=outline(P.gold)))


def ribbon_word(w, h, fill, word):
    edge = outline(fill)
    lw = kit.line_width(h)
    tail = h * 0.32
    parts = []
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - tail - lw)
        parts.append(kit.polygon([(x0, h * 0.3), (x0 + side * tail, h * 0.5), (x0, h * 0.7),
                                  (x0 + side * tail * 0.1, h * 0.9)], outline(fill, 0.15),
                                 stroke=edge, width=lw))
    parts.append(kit.rect(tail, h * 0.12, w - 2 * tail, h * 0.66, fill, r=h * 0.18, stroke=edge,
                          width=lw))
    parts.append(kit.text(w / 2, h * 0.45, word, kit.fit_text_size(word, w - 3 * tail, h * 0.46),
                          P.white, stroke=edge))
    return "".join(parts)


@picture("Char_Win.png")
def win_badge(w, h):
    return ribbon_word(w, h, P.gold, "WINNER")


@picture("Char_Lose.png")
def lose_badge(w, h):
    return ribbon_word(w, h, P.stone, "2nd")


@picture("Winner_Word_1.png")
def winner_word(w, h):
    sparkles = "".join(kit.sparkle(x * w, y * h, s * h, P.white)
                       for x, y, s in ((0.08, 0.25, 0.14), (0.93, 0.3, 0.12), (0.86, 0.8, 0.09)))
    return (kit.text(w / 2, h * 0.52, "Winner!", h * 0.58, P.lemon,
                     stroke=outline(P.cherry, 0.1))
            + sparkles)


@picture("WinLight.png")
def win_light(w, h):
    # A spotlight from above, hung by its bottom edge over the winner.
    beam = (f"M{kit.num(w * 0.38)} 0 L{kit.num(w * 0.62)} 0 L{kit.num(w)} {kit.num(h)} "
            f"L0 {kit.num(h)} Z")
    return (
        f'<defs><linearGradient id="beam" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.white}" stop-opacity="0.05"/>'
        f'<stop offset="1" stop-color="{mix(P.lemon, P.white, 0.5)}" stop-opacity="0.7"/>'
        f"</linearGradient></defs>"
        f'<path d="{beam}" fill="url(#beam)"/>'
        + kit.ellipse(w / 2, h * 0.97, w * 0.48, h * 0.03, P.white, opacity=0.5))

