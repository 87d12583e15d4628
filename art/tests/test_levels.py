"""The smaller levels of large pictures: their sizes, the pages that take them, and a build of two
of the character's pictures that makes, packs and keeps them."""

import contextlib
import io
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import atlas  # noqa: E402
import build  # noqa: E402


class LevelSizeTest(unittest.TestCase):
    def test_each_level_holds_half_the_pixels_of_the_one_before(self):
        levels = build.levels_of(873, 2385)
        self.assertEqual(levels[0], (1, 617, 1686))
        self.assertEqual([level for level, _, _ in levels], list(range(1, len(levels) + 1)))
        self.assertLessEqual(len(levels), build.LEVEL_LAST)
        pixels = [873 * 2385] + [w * h for _, w, h in levels]
        for larger, smaller in zip(pixels, pixels[1:]):
            self.assertAlmostEqual(smaller / larger, 0.5, delta=0.01)
        self.assertTrue(all(max(w, h) >= build.LEVEL_SMALLEST for _, w, h in levels))

    def test_a_small_picture_has_none(self):
        self.assertEqual(build.levels_of(build.LEVEL_FROM, 100), [])

    def test_a_level_a_picture_is_too_small_for_is_drawn_from_its_smallest(self):
        drawn = build.drawn_levels("Hat.png", [(1, 200, 100), (2, 141, 71)])
        self.assertEqual(drawn["Hat@1.png"], "Hat@1.png")
        self.assertEqual(drawn[f"Hat@{build.LEVEL_LAST}.png"], "Hat@2.png")
        self.assertEqual(set(build.drawn_levels("Dot.png", []).values()), {"Dot.png"})


class LevelSetTest(unittest.TestCase):
    def test_only_a_pattern_naming_levels_takes_a_level(self):
        table = [("dressup", ["MD_*"]), ("character", ["MD_Body@3.png"])]
        self.assertEqual(atlas.set_of("MD_Body.png", table), "dressup")
        self.assertEqual(atlas.set_of("MD_Body@3.png", table), "character")
        self.assertIsNone(atlas.set_of("MD_Body@4.png", table))

    def test_a_level_as_large_as_a_page_is_packed_a_whole_picture_is_not(self):
        self.assertTrue(atlas.packable(True, 309, 843))
        self.assertFalse(atlas.packable(False, 309, 843))
        self.assertFalse(atlas.packable(True, 309, atlas.PAGE_SIDE))


class LevelBuildTest(unittest.TestCase):
    """The body and a makeup layer too small to have level 3, built into a folder of their own."""

    PICTURES = ("MD_Body.png", "MP_UseItmes_5_0.png")

    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="art-levels-"))
        sizes = {name: (w, h) for name, w, h in build.read_catalog(build.ART.parent / "assets" / "catalog.txt")}
        self.catalog = self.tmp / "catalog.txt"
        self.catalog.write_text("".join(f"{n} {sizes[n][0]} {sizes[n][1]}\n" for n in self.PICTURES))
        self.out, self.work = self.tmp / "assets", self.tmp / "art"
        build.load_drawers()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_build(self):
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            self.assertEqual(build.build(self.catalog, self.out, self.work, 2), 0)
        return said.getvalue()

    def index(self, name):
        return [line.rsplit(None, {"levels.txt": 3, "atlases.txt": 5}[name])
                for line in (self.out / name).read_text().splitlines() if not line.startswith("#")]

    def test_makes_packs_and_keeps_the_levels(self):
        self.run_build()
        levels = {(name, int(level)): (int(w), int(h)) for name, level, w, h in self.index("levels.txt")}
        width, height = atlas.png_size(self.out / "MD_Body.png")
        self.assertEqual([size for (name, _), size in sorted(levels.items()) if name == "MD_Body.png"],
                         [(w, h) for _, w, h in build.levels_of(width, height)])
        for (name, level), size in levels.items():
            self.assertEqual(atlas.png_size(self.out / build.level_name(name, level)), size)
        self.assertNotIn("MP_UseItmes_5_0.png", {name for name, _ in levels})

        placed = {fields[0]: fields[1] for fields in self.index("atlases.txt")}
        self.assertEqual(placed.get("MD_Body@3.png"), "atlas_character_0.png")
        self.assertEqual(placed.get("MP_UseItmes_5_0.png"), "atlas_character_0.png",
                         "a layer too small for level 3 is packed whole beside it")
        self.assertNotIn("MD_Body@1.png", placed, "no page set names level 1 of the body")

        page = (self.out / "atlas_character_0.png").read_bytes()
        self.assertIn("(0 rasterised", self.run_build())
        self.assertEqual((self.out / "atlas_character_0.png").read_bytes(), page)
        (self.out / "MD_Body@2.png").unlink()
        self.assertIn("(1 rasterised", self.run_build())
        self.assertTrue((self.out / "MD_Body@2.png").exists())
        self.assertEqual((self.out / "atlas_character_0.png").read_bytes(), page)


if __name__ == "__main__":
    unittest.main()
