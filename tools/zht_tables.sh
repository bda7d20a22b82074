#!/usr/bin/env bash
# Writes the traditional Chinese text tables (assets/zht/) from the simplified ones
# (assets/zh/) with opencc. Run it after editing a zh table and commit the result; review
# the output, since a conversion by characters can pick the wrong form of a word.
set -euo pipefail
cd "$(dirname "$0")/../assets"
command -v opencc >/dev/null || { echo "zht_tables: opencc is not installed (apt-get install opencc)" >&2; exit 1; }
for table in UIPrefabText ClientScriptText KavoText; do
  opencc -c s2t.json -i "zh/$table.json" -o "zht/$table.json"
done
