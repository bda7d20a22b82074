#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted with the committed .clang-format; prints the
# offending lines and fails otherwise. Run from anywhere inside the repository.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
