"""Packs named pictures into one atlas picture with its index (<name>.png and
<name>.atlas.json). Pictures go on shelves in the order added, so the same list gives the
same index."""
import json
import os

from PIL import Image

GAP = 4  # transparent pixels between sprites, so filtering never bleeds a neighbour in


class Atlas:
    def __init__(self, width):
        self.width = width
        self.items = []  # (name, picture, border)

    def add(self, name, picture, border=None):
        """`border` (left, bottom, right, top in px, or one number for all) makes the sprite
        9-sliced."""
        if isinstance(border, (int, float)):
            border = [int(border)] * 4
        self.items.append((name, picture, border))

    def write(self, folder, name):
        x = y = shelf = 0
        placed = []
        for item_name, pic, border in self.items:
            if x + pic.width > self.width:
                x, y, shelf = 0, y + shelf + GAP, 0
            placed.append((item_name, pic, border, x, y))
            x += pic.width + GAP
            shelf = max(shelf, pic.height)
        height = 1
        while height < y + shelf:
            height *= 2
        sheet = Image.new("RGBA", (self.width, height), (0, 0, 0, 0))
        sprites = {}
        for item_name, pic, border, px, py in placed:
            sheet.alpha_composite(pic.convert("RGBA"), (px, py))
            entry = {"rect": [px, py, pic.width, pic.height], "pivot": [0.5, 0.5]}
            if border:
                entry["border"] = list(border)
            sprites[item_name] = entry
        os.makedirs(folder, exist_ok=True)
        sheet.save(os.path.join(folder, name + ".png"), optimize=True)
        with open(os.path.join(folder, name + ".atlas.json"), "w", encoding="utf-8") as f:
            json.dump({"image": name + ".png", "sprites": sprites}, f, indent=2, sort_keys=True)
            f.write("\n")
