#!/usr/bin/env python3
"""Sheets of the built wardrobe worn on the character, stacked as the game stacks the layers.

    python3 art/wardrobe_sheet.py --assets build/assets --out docs

writes wardrobe_dress.png (each dress category's 15 items on the start look, a row per category)
and wardrobe_makeup.png (each makeup tool's 15 items on the face, a row per tool). The built
pictures themselves are placed, so the sheets show what the game shows.
"""

import argparse
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

ART = Path(__file__).resolve().parent
sys.path.insert(0, str(ART))

from artkit import figure as fig  # noqa: E402
from artkit import kit  # noqa: E402
from artkit.dressing import ARRIVAL, Z, look  # noqa: E402


def picture_of(key, slot):
    if key == "FH":
        return f"MP_UseHair_Front_{slot}.png"
    kind, n = key[0], int(key[1:])
    return f"{'MP' if kind == 'M' else 'DP'}_UseItmes_{n}_{slot}.png"


class Folder:
    """The built asset folder: where each picture's PNG sits in its size (trimmed pictures)."""

    def __init__(self, path):
        self.path = path
        self.trims = {}
        table = path / "trimmed.txt"
        if table.exists():
            for line in table.read_text().splitlines():
                if line and not line.startswith("#"):
                    name, left, top = line.rsplit(None, 2)
                    self.trims[name] = (int(left), int(top))

    def image(self, name, box):
        """An <image> of a picture whose whole size fills `box` (x, y, w, h) in body pixels."""
        x, y, w, h = box
        if name in self.trims:
            pw, ph = struct.unpack(">II", (self.path / name).read_bytes()[16:24])
            full_w, full_h = fig.SIZES[name] if name in fig.SIZES else (w, h)
            sx, sy = w / full_w, h / full_h
            left, top = self.trims[name]
            x, y, w, h = x + left * sx, y + top * sy, pw * sx, ph * sy
        return (f'<image href="{self.path.name}/{name}" x="{kit.num(x)}" y="{kit.num(y)}" '
                f'width="{kit.num(w)}" height="{kit.num(h)}"/>')


def worn_images(worn, folder):
    """<image> elements of the body and its worn layers, in body pixels, in drawing order."""
    keys = sorted((k for k in ARRIVAL if k in worn), key=lambda k: (Z[k], ARRIVAL.index(k)))
    place = folder.image
    out = [place(picture_of(k, worn[k]), fig.layer_box(k)) for k in keys if Z[k] < 0]
    out.append(place("MD_Body.png", (0, 0, fig.BODY_W, fig.BODY_H)))
    out += [place(picture_of(k, worn[k]), fig.layer_box(k)) for k in keys if Z[k] >= 0]
    return "".join(out)


def sheet(rows, box, cell_w, cell_h, folder, title_of):
    """A grid: one row per (label, [worn looks]); each look framed by the body box."""
    label_w = 150
    cols = max(len(looks) for _, looks in rows)
    w, h = label_w + cols * cell_w, len(rows) * cell_h
    s = min(cell_w / box[2], cell_h / box[3])
    parts = [kit.rect(0, 0, w, h, "#f6f0fb")]
    for r, (label, looks) in enumerate(rows):
        y = r * cell_h
        if r % 2:
            parts.append(kit.rect(0, y, w, cell_h, "#efe6f7"))
        parts.append(kit.text(label_w / 2, y + cell_h / 2, title_of(label), 20, "#4a2a4f", font=kit.TEXT_FONT,
                              weight="bold"))
        for c, worn in enumerate(looks):
            x = label_w + c * cell_w
            tx = x + cell_w / 2 - (box[0] + box[2] / 2) * s
            ty = y + cell_h / 2 - (box[1] + box[3] / 2) * s
            cid = f"cell{r}_{c}"
            parts.append(f'<defs><clipPath id="{cid}"><rect x="{x}" y="{y}" width="{cell_w}" height="{cell_h}"/>'
                         f'</clipPath></defs><g clip-path="url(#{cid})">')
            parts.append(kit.group(worn_images(worn, folder), transform=f"translate({kit.num(tx)} {kit.num(ty)}) "
                                                                          f"scale({kit.num(s)})"))
            parts.append("</g>")
    return w, h, "".join(parts)


DRESS_NAMES = {1: "Dress", 2: "Top", 3: "Bottom", 4: "Shoes", 5: "In hand", 6: "Bag", 7: "Brooch", 8: "Belt",
               9: "Carried", 10: "Wings, cape"}
TOOL_NAMES = {1: "Eyeshadow", 2: "Back hair", 3: "Lashes", 4: "Eye colour", 5: "Lips", 6: "Hairstyle",
              7: "Necklace", 8: "Earrings"}


def render(out, w, h, body, base):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=base, delete=False) as svg:
        svg.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">{body}</svg>')
    try:
        subprocess.run(["rsvg-convert", "-o", str(out), svg.name], check=True)
    finally:
        Path(svg.name).unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    assets = args.assets.resolve()
    base, folder = assets.parent, Folder(assets)
    dress_rows = [(c, [look(**{f"C{c}": k}) for k in range(1, 16)]) for c in range(1, 11)]
    w, h, body = sheet(dress_rows, (-40, -260, 1460, 2680), 110, 220, folder, lambda c: f"{c} {DRESS_NAMES[c]}")
    render(args.out.resolve() / "wardrobe_dress.png", w, h, body, base)
    tool_rows = [(t, [look(**{f"M{t}": k}) for k in range(1, 16)]) for t in range(1, 9)]
    w, h, body = sheet(tool_rows, (150, -220, 560, 640), 140, 160, folder, lambda t: f"{t} {TOOL_NAMES[t]}")
    render(args.out.resolve() / "wardrobe_makeup.png", w, h, body, base)


if __name__ == "__main__":
    main()
