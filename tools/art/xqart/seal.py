"""Seal marks: characters carved out of a red square (a "yin" seal), with the worn edge and
uneven ink of a stamp."""
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from xqart.shapes import SS, down, fill


def seal(size, chars, face, color, seed=7, columns=2):
    """A square seal of `size` px with `chars` carved in, read top to bottom, right column
    first, as seals are; `face(px)` gives the carving face at a size."""
    random.seed(seed)
    S = size * SS
    mask = Image.new("L", (S, S), 0)
    d = ImageDraw.Draw(mask)
    inset = S * 0.04
    d.rounded_rectangle((inset, inset, S - inset, S - inset), radius=S * 0.06, fill=255)
    rows = (len(chars) + columns - 1) // columns
    cell_w, cell_h = (S - 2 * inset) * 0.86 / columns, (S - 2 * inset) * 0.86 / rows
    ox, oy = S / 2 + cell_w * columns / 2, S / 2 - cell_h * rows / 2
    font = face(int(min(cell_w, cell_h) * 0.92))
    carve = Image.new("L", (S, S), 0)
    dc = ImageDraw.Draw(carve)
    for i, ch in enumerate(chars):
        col, row = divmod(i, rows)
        cx = ox - cell_w * (col + 0.5)
        cy = oy + cell_h * (row + 0.5)
        dc.text((cx, cy), ch, font=font, fill=255, anchor="mm")
    mask = ImageChops.subtract(mask, carve)
    # Wear: speckles where the stamp took no ink, and a roughened rim.
    speck = Image.new("L", (S, S), 0)
    ds = ImageDraw.Draw(speck)
    for _ in range(size // 2):
        x, y, r = random.uniform(0, S), random.uniform(0, S), random.uniform(0.4, 1.4) * SS
        ds.ellipse((x - r, y - r, x + r, y + r), fill=255)
    mask = ImageChops.subtract(mask, speck)
    mask = mask.filter(ImageFilter.GaussianBlur(SS * 0.4))
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    fill(img, down(mask, (size, size)), color)
    return img
