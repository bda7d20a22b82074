"""The palette of docs/style.md, read from palette.json beside this file (the contrast test
reads the same file)."""
import json
import os

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "palette.json")
with open(_FILE, encoding="utf-8") as _f:
    _COLORS = json.load(_f)["colors"]


def rgb(name):
    """The colour `name` as an (r, g, b) tuple."""
    text = _COLORS[name].lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def rgba(name, alpha=255):
    return rgb(name) + (alpha,)


def mix(a, b, t):
    """The colour t of the way from a to b (both tuples of the same length)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))
