#!/usr/bin/env python3
"""The layer check on a small tree: what it lets through and how it names what it refuses."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402

ARCHITECTURE = """# Architecture

| layer | folders | library targets | may use |
|---|---|---|---|
| chess engine | `engine/` | `xq_engine` | the standard library |
| data model | `framework/json/` | `xq_json` | the standard library |
| runtime | `runtime/` | `rt_core` | the data model |
| framework | `framework/ui/`, `http/` | `xq_<folder>` | the runtime and below |
| client core | `core/client/` | `xq_<folder>` | the framework and below |
| desktop host | `host/` | `xq_host` | the data model, `runtime/core/` |
"""

RUNTIME = """# Runtime

| sub-folder | may use |
|---|---|
| `core/`, `assets/` | each other |
| `ui/` | `core/`, `assets/` |
"""

FILES = {
    "engine/search.cpp": '#include "engine/position.h"\n#include <vector>\n',
    "framework/json/value.h": '#include "framework/json/token.h"\n',
    "framework/http/client.cpp": '#include "framework/ui/screen.h"\n#include "engine/search.h"\n',
    "core/client/client.cpp": '#include "runtime/ui/text.h"\n#include "framework/http/client.h"\n',
    "host/desktop_host.cpp": '#include "runtime/core/log.h"\n#include "framework/json/value.h"\n',
    "runtime/assets/template.cpp": '#include "runtime/core/world.h"\n',
    # The refusals:
    "engine/book.cpp": '// a comment line\n#include "framework/json/value.h"\n',
    "runtime/core/world.h": '#include "framework/json/value.h"\n#include "runtime/ui/canvas.h"\n',
    "framework/json/reader.cpp": '#include "runtime/core/log.h"\n',
    "host/script.cpp": '#  include "runtime/ui/text.h"\n',
    "framework/ui/label.cpp": '#include "core/client/client.h"\n',
}


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        root = pathlib.Path(self.temp.name)
        (root / "docs").mkdir()
        (root / "docs/architecture.md").write_text(ARCHITECTURE)
        (root / "docs/runtime.md").write_text(RUNTIME)
        for path, text in FILES.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        self.root = root

    def tearDown(self):
        self.temp.cleanup()

    def test_each_refused_include_is_named_by_file_and_line(self):
        self.assertEqual(
            sorted(check_layers.violations(self.root)),
            [
                'engine/book.cpp:2: includes "framework/json/value.h" (data model), which the '
                "chess engine layer may not use",
                'framework/json/reader.cpp:1: includes "runtime/core/log.h" (runtime), which the '
                "data model layer may not use",
                'framework/ui/label.cpp:1: includes "core/client/client.h" (client core), which '
                "the framework layer may not use",
                'host/script.cpp:1: includes "runtime/ui/text.h" (runtime), which the desktop '
                "host layer may not use",
                'runtime/core/world.h:2: includes "runtime/ui/canvas.h": runtime core/ may not '
                "use ui/",
            ],
        )

    def test_the_repository_obeys_its_own_tables(self):
        repository = pathlib.Path(__file__).resolve().parents[2]
        self.assertEqual(check_layers.violations(repository), [])


if __name__ == "__main__":
    unittest.main()
