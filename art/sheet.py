#!/usr/bin/env python3
"""Lays built pictures side by side on one sheet, to look at a family at once.

    python3 art/sheet.py OUT.png PICTURE.png...  [--columns N] [--cell PIXELS]
"""

import argparse
import base64
import subprocess
import sys
from pathlib import Path


def png_size(path):
    data = Path(path).read_bytes()[16:24]
    return int.from_bytes(data[:4], "big"), int.from_bytes(data[4:], "big")


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("pictures", nargs="+")
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--cell", type=int, default=200)
    args = parser.parse_args()
    cell, cols = args.cell, args.columns
    rows = (len(args.pictures) + cols - 1) // cols
    label = 16
    parts = [f'<rect width="100%" height="100%" fill="#d8d0e0"/>']
    for i, pic in enumerate(args.pictures):
        w, h = png_size(pic)
        scale = min((cell - 8) / w, (cell - 8 - label) / h, 1.0 if max(w, h) < cell else 10)
        dw, dh = w * scale, h * scale
        x = (i % cols) * cell + (cell - dw) / 2
        y = (i // cols) * cell + (cell - label - dh) / 2
        data = base64.b64encode(Path(pic).read_bytes()).decode()
        parts.append(f'<image x="{x}" y="{y}" width="{dw}" height="{dh}" '
                     f'href="data:image/png;base64,{data}"/>')
        parts.append(f'<text x="{(i % cols) * cell + cell / 2}" y="{(i // cols + 1) * cell - 4}" '
                     f'font-family="DejaVu Sans" font-size="11" text-anchor="middle">'
                     f'{Path(pic).name}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * cell}" height="{rows * cell}">'
           + "".join(parts) + "</svg>")
    subprocess.run(["rsvg-convert", "-o", args.out], input=svg.encode(), check=True)


if __name__ == "__main__":
    sys.exit(main())
