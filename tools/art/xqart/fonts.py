"""The faces of docs/style.md, found the way the client finds them: through the font alias
of a language folder (assets/<lang>/Fonts/<role>.font.json), else the shared one
(assets/Fonts/<role>.font.json), so that pictures and screens use the same files. An entry
"file#N" is face N of a font collection."""
import json
import os

from PIL import ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def chain(role, lang="zh"):
    """The (file, index) list of the alias `role` ("UI", "UIBold", "Brush") in `lang`."""
    alias = os.path.join(ASSETS, lang, "Fonts", role + ".font.json")
    if not os.path.exists(alias):
        alias = os.path.join(ASSETS, "Fonts", role + ".font.json")
    with open(alias, encoding="utf-8") as f:
        files = json.load(f)["files"]
    out = []
    for entry in files:
        path, _, index = entry.partition("#")
        out.append((path, int(index or 0)))
    return out


def face(role, size, lang="zh", wide=True):
    """The face of `role` that draws wide (CJK) text, or the first face for Latin text, at
    `size` pixels per em (the same choice the client makes for each code point)."""
    faces = chain(role, lang)
    path, index = faces[-1] if wide else faces[0]
    return ImageFont.truetype(path, size, index=index)
