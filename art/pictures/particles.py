"""The white shapes the particle systems draw, tinted by each particle's colour."""

from artkit import P, kit, picture


@picture("Particle_Glow.png")
def glow(w, h):
    return kit.radial_glow("glow", w / 2, h / 2, min(w, h) / 2, P.white, 1.0)


@picture("Particle_Star.png")
def star(w, h):
    r = min(w, h) / 2
    return (kit.radial_glow("halo", w / 2, h / 2, r, P.white, 0.5)
            + kit.polygon(kit.star_points(w / 2, h / 2, r * 0.9, 5, 0.45), P.white))


@picture("Particle_Confetti.png")
def confetti(w, h):
    return kit.rect(w * 0.2, h * 0.32, w * 0.6, h * 0.36, P.white, r=h * 0.06)
