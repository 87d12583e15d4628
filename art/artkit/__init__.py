"""The game's art kit: one palette, one set of shapes, and a registry of the pictures they draw."""

from .palette import P, hex_of, light, mix, outline
from .registry import family, picture
from . import kit
