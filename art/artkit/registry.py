"""Which function draws which picture.

A picture function takes the picture's width and height (from the catalog) and returns the SVG
elements of its drawing, in pixels of that size. A family draws many pictures from one function,
one per combination of its parameters.
"""

import itertools

_DRAWERS = {}


def _add(name, draw, params):
    if name in _DRAWERS:
        raise ValueError(f"{name} is drawn twice: by {_DRAWERS[name][0].__module__} and {draw.__module__}")
    _DRAWERS[name] = (draw, params)


def picture(*names):
    """Registers a function drawing each of the named pictures the same way."""

    def register(draw):
        for name in names:
            _add(name, draw, {})
        return draw

    return register


def family(pattern, **axes):
    """Registers one picture per combination of the axes: family("Avatar_{i}.png", i=range(1, 13))."""

    def register(draw):
        keys = list(axes)
        for values in itertools.product(*(list(axes[k]) for k in keys)):
            params = dict(zip(keys, values))
            _add(pattern.format(**params), draw, params)
        return draw

    return register


def names():
    return set(_DRAWERS)


def document(name, width, height):
    """The whole SVG document of a registered picture at its catalog size."""
    draw, params = _DRAWERS[name]
    body = draw(width, height, **params)
    return wrap(body, width, height)


def wrap(body, width, height):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n'
    )
