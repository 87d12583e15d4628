"""Packs built pictures into shared pages, by the screen that draws them (see pages.txt).

Each page set's pictures are placed on shelves, tallest first (then widest, then by name, numbers
by value), left to right, PAD pixels apart, each with its edge pixels repeated once around it, on
pages PAGE_SIDE wide and at most PAGE_SIDE tall; a page is as tall as its last shelf. The same
pictures always give the same pages, byte for byte: a page is composed by rsvg-convert from the
pictures' own PNGs at one pixel per pixel.

A picture's smaller levels (NAME@LEVEL.png, see build.py) join a set only by a pattern that names
levels (one with an '@'), so a screen packs the levels it draws and no others; a level is packed
whatever its size, as long as it fits a page.

The asset folder gets the pages (atlas_SET_N.png) and INDEX, a line `FILE PAGE LEFT TOP WIDTH
HEIGHT` for each packed picture: where its PNG's pixels sit on the page. Its trimmed offset stays
in the trim table, which places those pixels within the picture's catalog size as before.
"""

import base64
import fnmatch
import re
import struct
import subprocess
from pathlib import Path

INDEX = "atlases.txt"
PAGE_PREFIX = "atlas_"
# Modest pages: SDL's software renderer faults on far taller textures, and a page holds only
# what one screen draws.
PAGE_SIDE = 1024
# A picture larger than this on a side keeps its own texture: it would crowd a page for one draw.
MAX_SIDE = 512
# Apart enough that a linear filter never blends in a neighbour's edge.
PAD = 2


def read_table(path):
    """[(set name, [patterns])] in the table's order; a set may span several lines."""
    sets = {}
    for number, raw in enumerate(Path(path).read_text().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        name, *patterns = line.split()
        if not patterns:
            raise ValueError(f"{path}:{number}: page set {name} names no picture")
        sets.setdefault(name, []).extend(patterns)
    return list(sets.items())


def png_size(path):
    data = Path(path).read_bytes()[:24]
    return struct.unpack(">II", data[16:24])


def is_level(name):
    return "@" in name


def set_of(name, table):
    for set_name, patterns in table:
        if any(is_level(pattern) == is_level(name) and fnmatch.fnmatchcase(name, pattern)
               for pattern in patterns):
            return set_name
    return None


def packs_whole(name, width, height, table):
    """Whether a picture of this size (untrimmed, no override) goes onto a page of its own set."""
    return set_of(name, table) is not None and packable(False, width, height)


def packable(by_level, width, height):
    if by_level:
        return max(width, height) <= PAGE_SIDE - PAD
    return width <= MAX_SIDE and height <= MAX_SIDE


def in_number_order(name):
    """A sort key in which numbers go by value: a list's thumbnails 1 to 15 stay neighbours."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part)
            for part in re.split(r"(\d+)", name)]


def pack(sizes):
    """[(page, left, top)] for [(name, width, height)], and each page's (width, height)."""
    order = sorted(range(len(sizes)),
                   key=lambda i: (-sizes[i][2], -sizes[i][1], in_number_order(sizes[i][0])))
    places = [None] * len(sizes)
    pages = []
    edge = PAD // 2  # each picture's edge is drawn out into the gap around it
    x = y = shelf = 0
    for i in order:
        _, width, height = sizes[i]
        if x + width + edge > PAGE_SIDE:
            x, y, shelf = edge, y + shelf + PAD, 0
        if not pages or y + height + edge > PAGE_SIDE:
            pages.append(None)
            x = y = edge
            shelf = 0
        places[i] = (len(pages) - 1, x, y)
        shelf = max(shelf, height)
        x += width + PAD
        pages[-1] = (PAGE_SIDE, y + shelf + edge)
    return places, pages


def compose(page_png, size, members):
    """Draws `members` [(png path, left, top, width, height)] onto a transparent page."""
    width, height = size
    images = []
    for n, (path, left, top, w, h) in enumerate(members):
        data = base64.b64encode(Path(path).read_bytes()).decode()
        images.append(f'<image id="p{n}" x="{left}" y="{top}" width="{w}" height="{h}" '
                      f'xlink:href="data:image/png;base64,{data}"/>')
        # Its outermost pixels once more around it, as a texture's clamped edge, so a linear
        # filter at the picture's edge blends the picture with itself, not with the gap.
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if dx or dy:
                    x = left - 1 if dx < 0 else left + w if dx > 0 else left
                    y = top - 1 if dy < 0 else top + h if dy > 0 else top
                    cw, ch = (w if dx == 0 else 1), (h if dy == 0 else 1)
                    images.append(f'<svg x="{x}" y="{y}" width="{cw}" height="{ch}" '
                                  f'viewBox="{x} {y} {cw} {ch}"><use xlink:href="#p{n}" '
                                  f'x="{dx}" y="{dy}"/></svg>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
           + "".join(images) + "</svg>")
    tmp = page_png.with_name(page_png.name + ".tmp")
    result = subprocess.run(["rsvg-convert", "-o", str(tmp)], input=svg.encode(),
                            capture_output=True)
    if result.returncode != 0:
        tmp.unlink(missing_ok=True)
        return f"{page_png.name}: rsvg-convert failed: {result.stderr.decode().strip()}"
    tmp.replace(page_png)
    return None


def build_atlases(out, table_path, names, write_if_changed):
    """Packs pictures in `out` by the table; returns the errors. Idempotent.

    `names` maps each name the patterns are matched against to the PNG drawn under that name: a
    level smaller than a picture has is drawn from its smallest level, or from the picture itself,
    which then joins the set that names the level. A PNG named by several sets joins the first.
    """
    table = read_table(table_path)
    rank = {set_name: i for i, (set_name, _) in enumerate(table)}
    chosen = {}
    for name, file in sorted(names.items()):
        set_name = set_of(name, table)
        if set_name is not None and (file not in chosen or rank[set_name] < rank[chosen[file][0]]):
            chosen[file] = (set_name, is_level(name))
    by_set = {}
    for file, (set_name, by_level) in sorted(chosen.items()):
        width, height = png_size(out / file)
        if packable(by_level, width, height):
            by_set.setdefault(set_name, []).append((file, width, height))

    lines = ["# Pictures drawn from a shared page: FILE PAGE LEFT TOP WIDTH HEIGHT."]
    pages_made, errors = set(), []
    for set_name, _ in table:
        sizes = by_set.get(set_name, [])
        places, pages = pack(sizes)
        for number, size in enumerate(pages):
            page = f"{PAGE_PREFIX}{set_name}_{number}.png"
            members = [(out / name, left, top, w, h)
                       for (name, w, h), (p, left, top) in zip(sizes, places) if p == number]
            error = compose(out / page, size, members)
            if error:
                errors.append(error)
                continue
            pages_made.add(page)
            lines += [f"{path.name} {page} {left} {top} {w} {h}"
                      for path, left, top, w, h in members]
    for old in out.glob(f"{PAGE_PREFIX}*.png"):
        if old.name not in pages_made:
            old.unlink()
    write_if_changed(out / INDEX, ("\n".join(lines) + "\n").encode())
    return errors
