"""Line icons drawn with round-capped strokes on a square of `size` px: back, settings, sound,
music, language, menu, close, check mark and the busy ring."""
import math

from PIL import Image, ImageChops, ImageDraw

from xqart.shapes import SS, down, fill


class Pen:
    """Strokes in a unit square (0..1) scaled to the icon, on a supersampled mask."""

    def __init__(self, size, width):
        self.size = size
        self.S = size * SS
        self.w = width * SS
        self.mask = Image.new("L", (self.S, self.S), 0)
        self.d = ImageDraw.Draw(self.mask)

    def p(self, x, y):
        return (x * self.S, y * self.S)

    def line(self, *pts, width=None):
        w = self.w if width is None else width * SS
        xy = [self.p(*q) for q in pts]
        self.d.line(xy, fill=255, width=int(w), joint="curve")
        for q in (xy[0], xy[-1]):
            self.d.ellipse((q[0] - w / 2, q[1] - w / 2, q[0] + w / 2, q[1] + w / 2), fill=255)

    def arc(self, cx, cy, r, start, end, width=None):
        w = self.w if width is None else width * SS
        box = (cx * self.S - r * self.S, cy * self.S - r * self.S,
               cx * self.S + r * self.S, cy * self.S + r * self.S)
        self.d.arc(box, start, end, fill=255, width=int(w))
        for a in (start, end):
            x = cx * self.S + r * self.S * math.cos(math.radians(a)) - 0
            y = cy * self.S + r * self.S * math.sin(math.radians(a))
            # The stroke is centred half a width inside the arc's box edge.
            x -= (w / 2) * math.cos(math.radians(a))
            y -= (w / 2) * math.sin(math.radians(a))
            self.d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)

    def disc(self, cx, cy, r, value=255):
        self.d.ellipse((cx * self.S - r * self.S, cy * self.S - r * self.S,
                        cx * self.S + r * self.S, cy * self.S + r * self.S), fill=value)

    def poly(self, *pts, value=255):
        self.d.polygon([self.p(*q) for q in pts], fill=value)

    def picture(self, color):
        img = Image.new("RGBA", (self.size, self.size), (0, 0, 0, 0))
        fill(img, down(self.mask, (self.size, self.size)), color)
        return img


def back(size, color):
    pen = Pen(size, size * 0.09)
    pen.line((0.62, 0.2), (0.32, 0.5), (0.62, 0.8))
    return pen.picture(color)


def close(size, color):
    pen = Pen(size, size * 0.09)
    pen.line((0.3, 0.3), (0.7, 0.7))
    pen.line((0.7, 0.3), (0.3, 0.7))
    return pen.picture(color)


def check(size, color):
    pen = Pen(size, size * 0.12)
    pen.line((0.2, 0.52), (0.42, 0.74), (0.8, 0.28))
    return pen.picture(color)


def settings(size, color):
    pen = Pen(size, size * 0.08)
    teeth = 8
    for i in range(teeth):
        a = math.radians(i * 360 / teeth)
        c, s = math.cos(a), math.sin(a)
        pen.line((0.5 + 0.27 * c, 0.5 + 0.27 * s), (0.5 + 0.36 * c, 0.5 + 0.36 * s),
                 width=size * 0.13)
    pen.disc(0.5, 0.5, 0.29)
    pen.disc(0.5, 0.5, 0.12, value=0)
    return pen.picture(color)


def _speaker(pen):
    pen.poly((0.16, 0.4), (0.3, 0.4), (0.48, 0.24), (0.48, 0.76), (0.3, 0.6), (0.16, 0.6))


def sound(size, color, muted=False):
    pen = Pen(size, size * 0.07)
    _speaker(pen)
    if muted:
        pen.line((0.62, 0.38), (0.84, 0.62))
        pen.line((0.84, 0.38), (0.62, 0.62))
    else:
        pen.arc(0.48, 0.5, 0.17, -45, 45)
        pen.arc(0.48, 0.5, 0.31, -50, 50)
    return pen.picture(color)


def music(size, color, muted=False):
    pen = Pen(size, size * 0.075)
    pen.disc(0.33, 0.72, 0.11)
    pen.disc(0.71, 0.64, 0.11)
    pen.line((0.42, 0.7), (0.42, 0.24))
    pen.line((0.8, 0.62), (0.8, 0.16))
    pen.line((0.42, 0.26), (0.8, 0.18), width=size * 0.12)
    if muted:
        pen.line((0.14, 0.14), (0.88, 0.88))
    return pen.picture(color)


def language(size, color):
    """A globe: the outline, two meridians and two parallels."""
    pen = Pen(size, size * 0.06)
    pen.arc(0.5, 0.5, 0.36, 0, 360)
    pen.d.ellipse((0.5 * pen.S - 0.15 * pen.S, 0.14 * pen.S + pen.w / 2,
                   0.5 * pen.S + 0.15 * pen.S, 0.86 * pen.S - pen.w / 2),
                  outline=255, width=int(pen.w))
    pen.line((0.5, 0.16), (0.5, 0.84))
    pen.line((0.16, 0.5), (0.84, 0.5))
    pen.line((0.22, 0.32), (0.78, 0.32), width=size * 0.05)
    pen.line((0.22, 0.68), (0.78, 0.68), width=size * 0.05)
    return pen.picture(color)


def menu(size, color):
    pen = Pen(size, size * 0.085)
    for y in (0.28, 0.5, 0.72):
        pen.line((0.2, y), (0.8, y))
    return pen.picture(color)


def spinner(size, color, segments=12):
    """The busy ring: round dashes whose ink fades toward the tail."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for i in range(segments):
        pen = Pen(size, size * 0.085)
        a = math.radians(-90 + i * 360 / segments)
        c, s = math.cos(a), math.sin(a)
        pen.line((0.5 + 0.26 * c, 0.5 + 0.26 * s), (0.5 + 0.38 * c, 0.5 + 0.38 * s))
        alpha = int(255 * (0.12 + 0.88 * (i + 1) / segments))
        img.alpha_composite(pen.picture(tuple(color[:3]) + (alpha,)))
    return img
