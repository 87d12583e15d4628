"""The packing of pictures into pages: every picture on a page, none overlapping, PAD apart, and
the same places whatever order the pictures come in."""

import random
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import atlas  # noqa: E402


def boxes(sizes, places):
    return [(page, left, top, left + w, top + h)
            for (_, w, h), (page, left, top) in zip(sizes, places)]


class PackTest(unittest.TestCase):
    def setUp(self):
        rng = random.Random(7)
        self.sizes = [(f"P{i}.png", rng.randint(1, atlas.MAX_SIDE), rng.randint(1, atlas.MAX_SIDE))
                      for i in range(120)]
        self.sizes += [("Full.png", atlas.PAGE_SIDE - 2, atlas.PAGE_SIDE - 2), ("Dot.png", 1, 1)]

    def test_places_every_picture_on_a_page_apart_from_the_others(self):
        places, pages = atlas.pack(self.sizes)
        placed = boxes(self.sizes, places)
        self.assertGreater(len(pages), 1)
        for page, left, top, right, bottom in placed:
            width, height = pages[page]
            # A pixel to spare on every side, for the picture's repeated edge.
            self.assertTrue(1 <= left and 1 <= top and right < width and bottom < height)
            self.assertLessEqual(height, atlas.PAGE_SIDE)
        for i, a in enumerate(placed):
            for b in placed[i + 1:]:
                apart = (a[0] != b[0] or a[3] + atlas.PAD <= b[1] or b[3] + atlas.PAD <= a[1]
                         or a[4] + atlas.PAD <= b[2] or b[4] + atlas.PAD <= a[2])
                self.assertTrue(apart, f"{a} and {b} touch")

    def test_gives_the_same_places_whatever_the_order(self):
        places, pages = atlas.pack(self.sizes)
        shuffled = self.sizes[:]
        random.Random(3).shuffle(shuffled)
        again, pages_again = atlas.pack(shuffled)
        self.assertEqual(pages, pages_again)
        self.assertEqual(dict(zip(self.sizes, places)), dict(zip(shuffled, again)))

    def test_groups_by_the_first_matching_set(self):
        table = [("dressup", ["MD_*", "Thumb_*"]), ("menu", ["MD_Body.png", "MS_*"])]
        self.assertEqual(atlas.set_of("MD_Body.png", table), "dressup")
        self.assertEqual(atlas.set_of("MS_Play.png", table), "menu")
        self.assertIsNone(atlas.set_of("Other.png", table))


if __name__ == "__main__":
    unittest.main()
