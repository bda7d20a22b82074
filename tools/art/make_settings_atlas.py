#!/usr/bin/python3
"""Draws the settings side's sprites (the on and off looks of a switch, the line icons of the
settings rows and buttons, the phone of the guide buttons) into assets/Atlas/Settings.png
with its index Settings.atlas.json, in the style of docs/style.md.
    tools/art/make_settings_atlas.py [--out FOLDER]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from xqart import fonts, icons, shapes  # noqa: E402
from xqart.atlas import Atlas  # noqa: E402
from xqart.fonts import ASSETS  # noqa: E402
from xqart.icons import Pen  # noqa: E402
from xqart.palette import mix, rgb  # noqa: E402


def switch(on, w=152, h=80):
    """A rounded track with a paper knob: jade with the knob right when on, a quiet paper
    rule with the knob left when off."""
    S = shapes.SS
    track = shapes.rounded_mask(w, h, h / 2, inset=2)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shapes.fill(img, track, rgb("accent") if on else rgb("paper_edge"))
    rim = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(rim).rounded_rectangle((2 * S, 2 * S, (w - 2) * S, (h - 2) * S),
                                          radius=(h / 2 - 2) * S, outline=255, width=3 * S)
    shapes.fill(img, shapes.down(rim, (w, h)),
                rgb("accent_dark") if on else rgb("wood"))
    d = h - 16
    knob = shapes.disc(d, rgb("paper_light"), rim=rgb("accent_dark") if on else rgb("wood"),
                       rim_width=3)
    x = w - d - 8 if on else 8
    img.alpha_composite(knob, (x, 8))
    return img


def voice(size, color):
    """A speech bubble with two sound arcs."""
    pen = Pen(size, size * 0.07)
    pen.d.rounded_rectangle((0.12 * pen.S, 0.18 * pen.S, 0.66 * pen.S, 0.62 * pen.S),
                            radius=0.12 * pen.S, outline=255, width=int(pen.w))
    pen.poly((0.22, 0.58), (0.36, 0.58), (0.22, 0.78))
    pen.arc(0.62, 0.4, 0.14, -50, 50)
    pen.arc(0.62, 0.4, 0.26, -50, 50)
    return pen.picture(color)


def hint(size, color):
    """A point in a ring: the mark of a legal move."""
    pen = Pen(size, size * 0.07)
    pen.arc(0.5, 0.5, 0.34, 0, 360)
    pen.disc(0.5, 0.5, 0.13)
    return pen.picture(color)


def engine(size, color):
    """A chip: a square with its pins."""
    pen = Pen(size, size * 0.07)
    pen.d.rounded_rectangle((0.28 * pen.S, 0.28 * pen.S, 0.72 * pen.S, 0.72 * pen.S),
                            radius=0.06 * pen.S, outline=255, width=int(pen.w))
    pen.disc(0.5, 0.5, 0.08)
    for t in (0.38, 0.5, 0.62):
        pen.line((t, 0.12), (t, 0.22))
        pen.line((t, 0.78), (t, 0.88))
        pen.line((0.12, t), (0.22, t))
        pen.line((0.78, t), (0.88, t))
    return pen.picture(color)


def stranger(size, color):
    """A figure with a plus beside it."""
    pen = Pen(size, size * 0.07)
    pen.arc(0.4, 0.34, 0.15, 0, 360)
    pen.arc(0.4, 0.92, 0.32, 200, 340)
    pen.line((0.78, 0.3), (0.78, 0.54))
    pen.line((0.66, 0.42), (0.9, 0.42))
    return pen.picture(color)


def book(size, color):
    """An open book."""
    pen = Pen(size, size * 0.065)
    pen.line((0.5, 0.28), (0.5, 0.8))
    pen.line((0.5, 0.28), (0.3, 0.22), (0.12, 0.26), (0.12, 0.76), (0.3, 0.72), (0.5, 0.8))
    pen.line((0.5, 0.28), (0.7, 0.22), (0.88, 0.26), (0.88, 0.76), (0.7, 0.72), (0.5, 0.8))
    return pen.picture(color)


def document(size, color):
    """A sheet with a folded corner and three lines."""
    pen = Pen(size, size * 0.065)
    pen.line((0.62, 0.12), (0.24, 0.12), (0.24, 0.88), (0.76, 0.88), (0.76, 0.26), (0.62, 0.12))
    pen.line((0.62, 0.12), (0.62, 0.26), (0.76, 0.26))
    for y in (0.44, 0.58, 0.72):
        pen.line((0.36, y), (0.64, y), width=size * 0.05)
    return pen.picture(color)


def shield(size, color):
    """A shield with a check mark."""
    pen = Pen(size, size * 0.065)
    pen.line((0.5, 0.1), (0.82, 0.22), (0.8, 0.52), (0.5, 0.9), (0.2, 0.52), (0.18, 0.22),
             (0.5, 0.1))
    pen.line((0.36, 0.5), (0.47, 0.62), (0.66, 0.4))
    return pen.picture(color)


def feedback(size, color):
    """A pen over a line."""
    pen = Pen(size, size * 0.07)
    pen.line((0.26, 0.74), (0.3, 0.58), (0.7, 0.18), (0.82, 0.3), (0.42, 0.7), (0.26, 0.74))
    pen.line((0.2, 0.86), (0.8, 0.86), width=size * 0.05)
    return pen.picture(color)


def phone(size, color):
    """A phone: a rounded slab with its speaker and button."""
    pen = Pen(size, size * 0.07)
    pen.d.rounded_rectangle((0.28 * pen.S, 0.1 * pen.S, 0.72 * pen.S, 0.9 * pen.S),
                            radius=0.08 * pen.S, outline=255, width=int(pen.w))
    pen.line((0.44, 0.2), (0.56, 0.2), width=size * 0.05)
    pen.disc(0.5, 0.78, 0.04)
    return pen.picture(color)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ASSETS, "Atlas"))
    out = parser.parse_args().out
    atlas = Atlas(1024)
    atlas.add("switch_on", switch(True))
    atlas.add("switch_off", switch(False))
    ink = rgb("ink_soft")
    for name, draw in (("icon_voice", voice), ("icon_hint", hint), ("icon_engine", engine),
                       ("icon_stranger", stranger), ("icon_intro", book),
                       ("icon_terms", document), ("icon_privacy", shield),
                       ("icon_feedback", feedback), ("icon_phone", phone)):
        atlas.add(name, draw(80, ink))
    atlas.add("icon_phone_light", phone(80, rgb("accent_text")))
    atlas.write(out, "Settings")


if __name__ == "__main__":
    main()
