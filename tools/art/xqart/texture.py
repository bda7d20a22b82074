"""Procedural surfaces: wood with long grain and growth rings, rice paper with fibres, and the
vignette that darkens a picture toward its edges. Each is seeded, so a run remakes the same
picture."""
import math
import random

from PIL import Image, ImageChops, ImageFilter, ImageOps

from xqart.palette import mix


def _noise(w, h, sigma, seed):
    random.seed(seed)
    img = Image.new("L", (w, h))
    img.putdata([max(0, min(255, int(random.gauss(128, sigma)))) for _ in range(w * h)])
    return img


def wood(w, h, dark, mid, light, seed=1, rings=9.0, grain_along="x"):
    """Wood whose grain runs along the x (or y) axis, coloured from `dark` to `light`."""
    long_side, short_side = (w, h) if grain_along == "x" else (h, w)
    # Growth rings: a smooth field turned into contour bands. Stretched noise gives the bands
    # their long, wavering run.
    field = _noise(6, 12, 70, seed).resize((long_side // 8, short_side // 8), Image.BICUBIC)
    field = field.filter(ImageFilter.GaussianBlur(3)).resize((long_side, short_side), Image.BICUBIC)
    ramp = Image.linear_gradient("L").resize((long_side, short_side))
    field = ImageChops.add(ImageChops.multiply(field, Image.new("L", field.size, 60)),
                           ImageChops.multiply(ramp, Image.new("L", field.size, 195)))
    lut = [int(128 + 127 * math.sin(v / 255 * rings * 2 * math.pi)) for v in range(256)]
    bands = field.point(lut).filter(ImageFilter.GaussianBlur(2))
    # Fine fibres along the grain.
    fibres = _noise(max(long_side // 24, 8), short_side, 45, seed + 1)
    fibres = fibres.resize((long_side, short_side), Image.BICUBIC)
    gray = ImageChops.blend(bands, fibres, 0.45)
    gray = ImageOps.autocontrast(gray, cutoff=1)
    gray = gray.point(lambda v: int(70 + v * 0.55))
    if grain_along == "y":
        gray = gray.transpose(Image.ROTATE_90)
    return ImageOps.colorize(gray, dark, light, mid=mid).convert("RGB")


def paper(w, h, base, seed=3, strength=10):
    """Rice paper: `base` with soft blotches and fine fibres, `strength` levels either way."""
    blotch = _noise(max(w // 40, 4), max(h // 40, 4), 40, seed).resize((w, h), Image.BICUBIC)
    grain = _noise(w // 2, h // 2, 30, seed + 1).resize((w, h), Image.BILINEAR)
    gray = ImageChops.blend(blotch, grain, 0.35)
    img = Image.new("RGB", (w, h), base)
    lo = tuple(max(0, c - strength) for c in base)
    hi = tuple(min(255, c + strength) for c in base)
    return Image.composite(Image.new("RGB", (w, h), hi), Image.new("RGB", (w, h), lo), gray) \
        if strength else img


def vignette_mask(w, h, inner=0.55, power=1.6):
    """L mask: 0 at the centre, rising toward the corners (255 at the far corners)."""
    small = Image.new("L", (128, 128))
    px = []
    for y in range(128):
        for x in range(128):
            d = math.hypot((x + 0.5) / 64 - 1, (y + 0.5) / 64 - 1) / math.sqrt(2)
            t = max(0.0, (d - inner * 0.5) / (1 - inner * 0.5))
            px.append(int(255 * min(1.0, t ** power)))
    small.putdata(px)
    return small.resize((w, h), Image.BICUBIC)


def vignette(img, color, strength=0.45, inner=0.55):
    mask = vignette_mask(img.width, img.height, inner)
    mask = mask.point(lambda v: int(v * strength))
    return Image.composite(Image.new(img.mode, img.size, color), img, mask)


def tint(img, color, t):
    return Image.blend(img, Image.new(img.mode, img.size, mix((0, 0, 0), color, 1)), t)
