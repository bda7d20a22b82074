#!/usr/bin/env python3
"""Checks that every include of a library folder obeys the layer tables of the documents.

The tables are read from docs/architecture.md (layers of the tree) and docs/runtime.md (the
runtime's sub-folders), so the documents stay the one statement of the rules. A violation is
printed as "file:line: ..." and makes the exit status 1.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this script)
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QUOTED = re.compile(r"`([^`]*)`")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def table_rows(markdown, first_header):
    """Rows of the first markdown table whose header starts with first_header, as cell lists."""
    rows, inside = [], False
    for line in markdown.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells is None:
            if inside:
                break
            continue
        if not inside:
            inside = cells[0] == first_header
            continue
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    return rows


def folders_of(cell):
    """Folders a cell names: "`core/client/`, `rpc/`" gives core/client/ and core/rpc/."""
    folders, parent = [], ""
    for name in QUOTED.findall(cell):
        if not name.endswith("/"):
            continue
        if name.count("/") > 1 or not parent:
            parent = name.split("/")[0] + "/" if name.count("/") > 1 else ""
            folders.append(name)
        else:
            folders.append(parent + name)
    return folders


class Layers:
    """The layer table: each row's folders and the folders it may include."""

    def __init__(self, rows):
        self.names = [row[0] for row in rows]
        self.folders = [folders_of(row[1]) for row in rows]
        self.allowed = [self._allowed(i, row[3]) for i, row in enumerate(rows)]

    def _allowed(self, index, text):
        allowed = set(self.folders[index])
        plain = QUOTED.sub("", text)
        if plain.strip() == "everything":
            return {f for fs in self.folders for f in fs}
        for i, name in enumerate(self.names):
            if i == index or not re.search(r"\b" + re.escape(name) + r"\b", plain):
                continue
            rows = range(i + 1) if re.search(re.escape(name) + r"\s+and below", plain) else [i]
            for j in rows:
                allowed.update(self.folders[j])
        allowed.update(f for f in QUOTED.findall(text) if f.endswith("/"))
        return allowed

    def layer_of(self, path):
        """Index of the row owning path (longest folder prefix), or None."""
        best, length = None, -1
        for i, folders in enumerate(self.folders):
            for folder in folders:
                if path.startswith(folder) and len(folder) > length:
                    best, length = i, len(folder)
        return best


def runtime_order(rows):
    """Sub-folder of the runtime to the sub-folders it may include (itself always)."""
    order = {}
    for row in rows:
        own = [f for f in QUOTED.findall(row[0]) if f.endswith("/")]
        uses = {f for f in QUOTED.findall(row[1]) if f.endswith("/")}
        if row[1].startswith("each other"):
            uses.update(own)
        for folder in own:
            order["runtime/" + folder] = {"runtime/" + u for u in uses | {folder}}
    return order


def violations(root):
    root = pathlib.Path(root)
    layers = Layers(table_rows((root / "docs/architecture.md").read_text(), "layer"))
    runtime = runtime_order(table_rows((root / "docs/runtime.md").read_text(), "sub-folder"))
    problems = []
    for index, folders in enumerate(layers.folders):
        for folder in folders:
            for file in sorted((root / folder).rglob("*")):
                if file.suffix not in SOURCE_SUFFIXES:
                    continue
                rel = file.relative_to(root).as_posix()
                own = layers.layer_of(rel)
                if own != index:
                    continue
                lines = file.read_text(errors="replace").splitlines()
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    problem = check_include(layers, runtime, own, rel, match.group(1))
                    if problem:
                        problems.append(f"{rel}:{number}: {problem}")
    return problems


def check_include(layers, runtime, own, rel, target):
    target_layer = layers.layer_of(target)
    if target_layer is None:
        return None  # a third-party header or one beside its includer
    if not any(target.startswith(f) for f in layers.allowed[own]):
        return (f'includes "{target}" ({layers.names[target_layer]}), which the '
                f"{layers.names[own]} layer may not use")
    if rel.startswith("runtime/") and target.startswith("runtime/"):
        mine = next((s for s in runtime if rel.startswith(s)), None)
        theirs = next((s for s in runtime if target.startswith(s)), None)
        if mine and theirs and theirs not in runtime[mine]:
            return f'includes "{target}": runtime {mine[8:]} may not use {theirs[8:]}'
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1]
    problems = violations(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
