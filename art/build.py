#!/usr/bin/env python3
"""Builds the game's pictures: every catalog picture from its source, into one asset folder.

    python3 art/build.py --catalog assets/catalog.txt --out BUILD/assets --work BUILD/art
    python3 art/build.py --catalog assets/catalog.txt --check [--code FOLDER...]

Where a picture comes from, first match wins:
  1. art/overrides/NAME.png   an artist's finished picture, copied as it is;
  2. art/overrides/NAME.svg   an artist's drawing;
  3. art/svg/NAME.svg         a drawing of the project's own;
  4. art/pictures/*.py        a function or family drawing it from the palette and the shape kit.
SVG files may name palette colours as {{pink}}, {{pink:outline}} or {{pink:light}}.

Every drawing is written to WORK/svg/NAME.svg and rasterised with rsvg-convert at the catalog
size, and a large one also at smaller levels (see `levels_of`). A picture is rasterised again only
when its drawing, its size or the rasteriser changed (WORK/manifest.json keeps a digest of each),
so a second build after a small edit is quick; the same sources give byte-identical PNGs. The
folder also gets the catalog and the font map, with the fonts it names copied in, so it is a
whole asset folder for the game.
"""

import argparse
import hashlib
import importlib
import json
import os
import pkgutil
import re
import shutil
import subprocess
import sys
import struct
import tempfile
import time
import zlib
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ART = Path(__file__).resolve().parent
sys.path.insert(0, str(ART))

from artkit import P, light, outline, registry  # noqa: E402
import atlas  # noqa: E402
import pictures  # noqa: E402

FONT_MAP = "fonts.txt"
# Where each trimmed picture's pixels sit inside its catalog size (see `trim`).
TRIM_TABLE = "trimmed.txt"
# The dress-up character: its body and its layers, each layer drawn on a canvas centred where the
# game places it on the body, so most of it is empty. They are cut to their ink; the table keeps
# where the ink sat, and the game draws them where they were.
TRIMMED = re.compile(r"^(DP_UseItmes_|MP_UseItmes_|MP_UseHair_Front_|MD_Body\.png$)")
# The ink box is found on a rendering this many times smaller, and widened by one of its pixels.
PROBE = 8
# A drawing larger than LEVEL_FROM pixels on a side, and not packed whole onto a page (see
# atlas.py), is also rasterised at levels 1, 2, ...: level k is its PNG's size times
# 2 ** (-k / 2), rounded, each level half the pixels of the one before, down to LEVEL_SMALLEST
# pixels on its longer side or LEVEL_LAST. The renderer draws the
# smallest level at least as large as the picture is shown, so it reads no more than twice the
# texels it shows and never enlarges one. Halvings of the side would leave the character of a
# window half a phone's size (shown at 0.28 of its pixels) on level 0.5, too large for a page.
# Level k of NAME.png is NAME@k.png; LEVEL_INDEX lists them, `FILE LEVEL WIDTH HEIGHT`.
LEVEL_INDEX = "levels.txt"
LEVEL_FROM = 256
LEVEL_SMALLEST = 64
LEVEL_LAST = 4


def read_catalog(path):
    """(name, width, height) for each picture; a name may hold blanks, the size is last."""
    entries = []
    for number, raw in enumerate(Path(path).read_text().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.rsplit(None, 2)
        if len(fields) != 3 or not fields[1].isdigit() or not fields[2].isdigit():
            raise SystemExit(f"{path}:{number}: expected 'FILE WIDTH HEIGHT', got '{raw}'")
        entries.append((fields[0], int(fields[1]), int(fields[2])))
    return entries


def load_drawers():
    for module in pkgutil.iter_modules(pictures.__path__):
        importlib.import_module(f"pictures.{module.name}")


_PALETTE_REF = re.compile(r"\{\{([a-z]+)(?::(outline|light))?\}\}")


def expand_palette(svg, origin):
    def colour(match):
        name, shade = match.group(1), match.group(2)
        try:
            fill = P[name]
        except AttributeError as error:
            raise SystemExit(f"{origin}: {error}") from None
        return {None: fill, "outline": outline(fill), "light": light(fill)}[shade]

    return _PALETTE_REF.sub(colour, svg)


def is_override(name):
    stem = name[:-4] if name.endswith(".png") else name
    return any((ART / "overrides" / f"{stem}{ext}").is_file() for ext in (".png", ".svg"))


def source_of(name, width, height):
    """('png', path) or ('svg', text) for a picture, or None when nothing draws it."""
    stem = name[:-4] if name.endswith(".png") else name
    override_png = ART / "overrides" / f"{stem}.png"
    if override_png.is_file():
        return "png", override_png
    for folder in (ART / "overrides", ART / "svg"):
        drawn = folder / f"{stem}.svg"
        if drawn.is_file():
            return "svg", expand_palette(drawn.read_text(), drawn)
    if name in registry.names():
        return "svg", registry.document(name, width, height)
    return None


def rasteriser_version():
    out = subprocess.run(["rsvg-convert", "--version"], capture_output=True, text=True, check=True)
    return out.stdout.strip()


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def rasterise(svg_path, png_path, width, height):
    tmp = png_path.with_name(png_path.name + ".tmp")
    result = subprocess.run(
        ["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(tmp), str(svg_path)],
        capture_output=True, text=True)
    if result.returncode != 0:
        tmp.unlink(missing_ok=True)
        return f"{png_path.name}: rsvg-convert failed: {result.stderr.strip()}"
    os.replace(tmp, png_path)
    return None


def levels_of(width, height):
    """[(level, width, height)] of a PNG of this size; none for a small one."""
    levels = []
    if max(width, height) > LEVEL_FROM:
        for level in range(1, LEVEL_LAST + 1):
            scale = 2 ** (-level / 2)
            w, h = max(1, round(width * scale)), max(1, round(height * scale))
            if max(w, h) < LEVEL_SMALLEST:
                break
            levels.append((level, w, h))
    return levels


def level_name(name, level):
    return f"{name[:-4] if name.endswith('.png') else name}@{level}.png"


def drawn_levels(name, made):
    """{level name: PNG drawn} for every level of the ladder: a picture shown smaller than its
    smallest level is drawn from that level, or whole when it has none."""
    return {level_name(name, level): level_name(name, min(level, made[-1][0])) if made else name
            for level in range(1, LEVEL_LAST + 1)}


def rasterise_levels(svg_path, png_path):
    """Rasterises a drawing at the levels of the PNG it gave; returns (error, [(level, w, h)])."""
    width, height = atlas.png_size(png_path)
    levels = levels_of(width, height)
    for level, w, h in levels:
        error = rasterise(svg_path, png_path.with_name(level_name(png_path.name, level)), w, h)
        if error:
            return error, []
    return None, levels


def png_alpha_box(path):
    """(left, top, right, bottom) of the pixels with any alpha in an 8-bit RGBA PNG, or None.

    A PNG filter takes each byte from the same channel of the pixel before and of the row above,
    so the alpha channel is undone on its own, a quarter of the work.
    """
    data = path.read_bytes()
    width, height = struct.unpack(">II", data[16:24])
    pos, chunks = 8, []
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            chunks.append(data[pos + 8:pos + 8 + size])
        pos += 12 + size
    raw = zlib.decompress(b"".join(chunks))
    stride = width * 4 + 1
    prev = [0] * width
    box = None
    for y in range(height):
        kind = raw[y * stride]
        row = raw[y * stride + 4:(y + 1) * stride:4]
        alpha = [0] * width
        left = corner = 0
        for x in range(width):
            up = prev[x]
            value = row[x]
            if kind == 1:
                value += left
            elif kind == 2:
                value += up
            elif kind == 3:
                value += (left + up) // 2
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                value += left if pa <= pb and pa <= pc else up if pb <= pc else corner
            left = alpha[x] = value & 255
            corner = up
        inked = [x for x in range(width) if alpha[x]]
        if inked:
            l, r = inked[0], inked[-1]
            box = (l, y, r, y) if box is None else (min(box[0], l), box[1], max(box[2], r), y)
        prev = alpha
    return box


def rasterised(svg_path, png_path, width, height, leveled=True):
    """Rasterises a drawing, and its levels when it is to have them; returns (error, levels)."""
    error = rasterise(svg_path, png_path, width, height)
    return (error, []) if error or not leveled else rasterise_levels(svg_path, png_path)


def trim(svg_path, png_path, width, height):
    """Rasterises only the ink of a picture, and its levels; returns (error, levels, (left, top) of
    the PNG in its size)."""
    svg = svg_path.read_text()
    whole = f'width="{width}" height="{height}" viewBox="0 0 {width} {height}"'
    with tempfile.TemporaryDirectory() as tmp:
        probe = Path(tmp) / "probe.png"
        error = rasterise(svg_path, probe, max(1, width // PROBE), max(1, height // PROBE))
        if error:
            return error, [], (0, 0)
        if whole not in svg:
            return *rasterised(svg_path, png_path, width, height), (0, 0)
        box = png_alpha_box(probe) or (0, 0, 0, 0)
        sx, sy = width / max(1, width // PROBE), height / max(1, height // PROBE)
        left, top = max(0, int((box[0] - 1) * sx)), max(0, int((box[1] - 1) * sy))
        right = min(width, int((box[2] + 2) * sx) + 1)
        bottom = min(height, int((box[3] + 2) * sy) + 1)
        w, h = right - left, bottom - top
        cut = Path(tmp) / svg_path.name
        cut.write_text(svg.replace(whole, f'width="{w}" height="{h}" viewBox="{left} {top} {w} {h}"', 1))
        return *rasterised(cut, png_path, w, h), (left, top)


def read_font_map(path):
    """(name the game asks for, font file) pairs from lines 'NAME = FILE'."""
    pairs = []
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        name, sep, file = (part.strip() for part in line.partition("="))
        if not sep or not name or not file:
            raise SystemExit(f"{path}:{number}: expected 'NAME = FONT FILE', got '{raw}'")
        pairs.append((name, Path(file)))
    return pairs


def install_fonts(out):
    """Copies the fonts the map names into OUT/fonts and writes the map the game reads."""
    lines = ["# The game's font names and the font files drawn for them (built from art/fonts.txt)."]
    kept = set()
    for name, file in read_font_map(ART / FONT_MAP):
        if not file.is_file():
            raise SystemExit(f"{ART / FONT_MAP}: {file} for {name} is not installed")
        target = out / "fonts" / file.name
        write_if_changed(target, file.read_bytes())
        kept.add(target.name)
        lines.append(f"{name} = fonts/{file.name}")
    for stale in (out / "fonts").iterdir():
        if stale.name not in kept:
            stale.unlink()
    write_if_changed(out / FONT_MAP, ("\n".join(lines) + "\n").encode())


def read_json(path):
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return {}


def build(catalog, out, work, jobs, untrimmed=None):
    started = time.monotonic()
    entries = read_catalog(catalog)
    manifest_path = work / "manifest.json"
    manifest = read_json(manifest_path)
    trims = read_json(work / "trims.json")
    levels = read_json(work / "levels.json")
    version = rasteriser_version()
    ladder = f"{LEVEL_FROM} {LEVEL_SMALLEST} {LEVEL_LAST}"
    table = atlas.read_table(ART / "pages.txt")
    out.mkdir(parents=True, exist_ok=True)
    (work / "svg").mkdir(parents=True, exist_ok=True)

    todo, missing, built, overridden = [], [], {}, set()
    for name, width, height in entries:
        source = source_of(name, width, height)
        if source is None:
            missing.append(name)
            continue
        kind, value = source
        if is_override(name):
            overridden.add(name)
        png = out / name
        if kind == "png":
            data = value.read_bytes()
            digest = hashlib.sha256(b"png\0" + data).hexdigest()
            if manifest.get(name) != digest or not png.exists():
                write_if_changed(png, data)
            levels.pop(name, None)
        else:
            data = value.encode()
            svg_path = work / "svg" / (name[:-4] + ".svg")
            write_if_changed(svg_path, data)
            cut = bool(TRIMMED.match(name))
            # A picture packed whole is drawn from its page at any size: a level of it would be a
            # texture of its own, a draw more. Only the pictures drawn from their own PNGs get levels.
            leveled = cut or not atlas.packs_whole(name, width, height, table)
            digest = hashlib.sha256(
                f"{version}\0{width}x{height}\0{cut}\0{leveled and ladder}\0".encode()
                + data).hexdigest()
            whole = png.exists() and name in levels and all(
                (out / level_name(name, level)).exists() for level, _, _ in levels[name])
            if manifest.get(name) != digest or not whole or (cut and name not in trims):
                todo.append((name, svg_path, png, width, height, cut, leveled))
        built[name] = digest

    def run(job):
        name, svg_path, png, width, height, cut, leveled = job
        if cut:
            error, levels[name], trims[name] = trim(svg_path, png, width, height)
        else:
            trims.pop(name, None)
            error, levels[name] = rasterised(svg_path, png, width, height, leveled)
        return error

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        errors = [e for e in pool.map(run, todo) if e]
    for error in errors:
        print(error, file=sys.stderr)
    failed = {Path(e.split(":", 1)[0]).name for e in errors}
    for name in failed:
        built.pop(name, None)

    # A picture whose source went away leaves the folder with it, and so do levels no longer made.
    for name in set(manifest) - set(built):
        (out / name).unlink(missing_ok=True)
    trims = {name: at for name, at in trims.items() if name in built}
    levels = {name: made for name, made in levels.items() if name in built}
    level_files = {level_name(name, level) for name, made in levels.items() for level, _, _ in made}
    for old in out.glob("*@*.png"):
        if old.name not in level_files:
            old.unlink()
    write_if_changed(work / "trims.json", (json.dumps(trims, indent=0, sort_keys=True) + "\n").encode())
    write_if_changed(work / "levels.json", (json.dumps(levels, indent=0, sort_keys=True) + "\n").encode())
    write_if_changed(manifest_path, (json.dumps(built, indent=0, sort_keys=True) + "\n").encode())
    write_if_changed(out / "catalog.txt", Path(catalog).read_bytes())
    table = ["# Pictures cut to their ink: FILE LEFT TOP places the PNG's top-left in the catalog size."]
    table += [f"{name} {x} {y}" for name, (x, y) in sorted(trims.items())]
    write_if_changed(out / TRIM_TABLE, ("\n".join(table) + "\n").encode())
    index = ["# Pictures also drawn smaller: FILE LEVEL WIDTH HEIGHT; the level's PNG is NAME@LEVEL.png."]
    index += [f"{name} {level} {w} {h}" for name, made in sorted(levels.items()) for level, w, h in made]
    write_if_changed(out / LEVEL_INDEX, ("\n".join(index) + "\n").encode())
    # An artist's picture and a picture cut to its ink keep their own PNGs, so an override needs
    # no repacking. A page set may name levels of either, drawn in the trimmed place (the
    # untrimmed folder's index leaves them out).
    packed = {name: name for name in set(built) - overridden - set(trims)}
    for name, made in levels.items():
        if name not in overridden:
            packed.update(drawn_levels(name, made))
    packing = atlas.build_atlases(out, ART / "pages.txt", packed, write_if_changed)
    for error in packing:
        print(error, file=sys.stderr)
    errors += packing
    if untrimmed:
        errors += write_untrimmed(out, work, untrimmed, entries, trims, jobs)
    install_fonts(out)

    print(f"art: {len(built)} pictures ({len(todo)} rasterised, {len(level_files)} levels) in "
          f"{time.monotonic() - started:.1f} s; {len(missing)} without a source")
    return 1 if errors else 0


_PICTURE_LITERAL = re.compile(r'"([^"\\]+\.png)"')


def pictures_named_in(folders):
    """Each picture name the code spells, with the file that spells it; "%d" is any number."""
    named = {}
    for folder in folders:
        for path in sorted(Path(folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and "tests" not in path.parts:
                for name in _PICTURE_LITERAL.findall(path.read_text(errors="replace")):
                    named.setdefault(name, path)
    return named


def write_untrimmed(out, work, folder, entries, trims, jobs):
    """The same asset folder with every trimmed picture whole, to measure trimming against."""
    folder.mkdir(parents=True, exist_ok=True)
    # Levels and pages hold the trimmed pixels: the whole pictures have no levels and are drawn
    # from their own PNGs.
    tables = (TRIM_TABLE, LEVEL_INDEX, atlas.INDEX)
    for table in tables:
        if (folder / table).is_symlink():
            (folder / table).unlink()
    (folder / TRIM_TABLE).unlink(missing_ok=True)
    (folder / LEVEL_INDEX).unlink(missing_ok=True)
    placed = (out / atlas.INDEX).read_text().splitlines(keepends=True)
    write_if_changed(folder / atlas.INDEX, "".join(
        line for line in placed if line.startswith("#") or line.rsplit(None, 5)[0] not in trims).encode())
    for item in out.iterdir():
        link = folder / item.name
        if item.name not in trims and item.name not in tables and not link.is_symlink():
            link.unlink(missing_ok=True)
            link.symlink_to(item.resolve())
    sizes = {name: (w, h) for name, w, h in entries}
    todo = []
    for name in trims:
        svg, png = work / "svg" / (name[:-4] + ".svg"), folder / name
        if png.is_symlink():
            png.unlink()
        if not png.exists() or png.stat().st_mtime < svg.stat().st_mtime:
            todo.append((svg, png) + sizes[name])
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return [e for e in pool.map(lambda job: rasterise(*job), todo) if e]


def check(catalog, code_folders):
    """Lists the pictures the catalog or the code names that nothing draws; fails on one."""
    entries = read_catalog(catalog)
    drawn = {name for name, w, h in entries if source_of(name, w, h) is not None}
    missing = sorted({name for name, _, _ in entries} - drawn)
    for name in missing:
        print(f"no source draws {name}")
    unmatched = []
    for name, where in sorted(pictures_named_in(code_folders).items()):
        pattern = re.compile(re.escape(name).replace("%d", "[0-9]+") + "$")
        if not any(pattern.match(picture) for picture in drawn):
            unmatched.append(name)
            print(f"{where}: names {name}, which no source draws")
    print(f"{len(missing)} of {len(entries)} catalog pictures have no source; "
          f"{len(unmatched)} names in the code match no drawn picture")
    return 1 if missing or unmatched else 0


def main():
    parser = argparse.ArgumentParser(description="Builds the game's pictures from art/.")
    parser.add_argument("--catalog", required=True, type=Path)
    parser.add_argument("--out", type=Path, help="the asset folder to fill")
    parser.add_argument("--work", type=Path, help="where the drawings and the manifest are kept")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--untrimmed", type=Path,
                        help="also fill this folder with the same pictures, none trimmed")
    parser.add_argument("--check", action="store_true",
                        help="only list the pictures no source draws (exit 1 when any)")
    parser.add_argument("--code", type=Path, nargs="*", default=[],
                        help="with --check: source folders whose picture names must be drawn too")
    args = parser.parse_args()
    load_drawers()
    if args.check:
        return check(args.catalog, args.code)
    if not args.out or not args.work:
        parser.error("--out and --work are needed to build")
    return build(args.catalog, args.out, args.work, args.jobs, args.untrimmed)


if __name__ == "__main__":
    sys.exit(main())
