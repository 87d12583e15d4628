"""The palette of art/palette.txt, and the shades derived from a fill."""

from pathlib import Path

_FILE = Path(__file__).resolve().parent.parent / "palette.txt"


class _Palette:
    """Colours by name: P.pink, or P["pink"]."""

    def __init__(self, colours):
        self._colours = colours

    def __getattr__(self, name):
        try:
            return self._colours[name]
        except KeyError:
            raise AttributeError(f"the palette has no colour '{name}'") from None

    def __getitem__(self, name):
        return getattr(self, name)

    def names(self):
        return list(self._colours)


def _read(path):
    colours = {}
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split()
        if len(fields) != 2 or not fields[1].startswith("#") or len(fields[1]) != 7:
            raise ValueError(f"{path}:{number}: expected 'name #rrggbb', got '{raw}'")
        colours[fields[0]] = fields[1].lower()
    return colours


P = _Palette(_read(_FILE))


def _rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i : i + 2], 16) for i in (0, 2, 4))


def hex_of(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c))):02x}" for c in rgb)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, rb = _rgb(a), _rgb(b)
    return hex_of(x + (y - x) * t for x, y in zip(ra, rb))


def outline(fill, amount=0.38):
    """The outline of a fill: the fill darkened toward the palette's ink."""
    return mix(fill, P.shadow, amount)


def light(fill, amount=0.45):
    """A highlight of a fill."""
    return mix(fill, "#ffffff", amount)
