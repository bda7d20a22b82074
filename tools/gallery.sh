#!/usr/bin/env bash
# Renders every packaged template and scene in every language at portrait and landscape sizes
# into OUT (created), one picture per view: <Name>[.variant]-<lang>-<W>x<H>.png. A template is
# opened with its sample from tools/gallery/<Name>.json (the scene and screens under it and
# its open arguments, see tools/rtview_sample.h) when there is one, and once more for each
# tools/gallery/<Name>.<variant>.json.
#   tools/gallery.sh [--rtview PATH] OUT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rtview="$root/build/release/tools/rtview"
if [ "${1:-}" = "--rtview" ]; then rtview="$2"; shift 2; fi
[ $# -eq 1 ] || { echo "usage: tools/gallery.sh [--rtview PATH] OUT" >&2; exit 2; }
out="$1"
[ -x "$rtview" ] || { echo "gallery: no rtview at $rtview (build first)" >&2; exit 1; }
mkdir -p "$out"

languages=(zh zht en vi)
sizes=(540x960 1080x1920 960x540 1920x1080)

# One line per view: name, then the rtview arguments that pick the content.
views() {
  local tpl name sample
  for tpl in "$root"/assets/UI/*.tpl.json; do
    name="$(basename "$tpl" .tpl.json)"
    sample="$root/tools/gallery/$name.json"
    # A sample with "skip" names a screen that cannot open without a real game or desk.
    if [ -f "$sample" ] && grep -q '"skip"' "$sample"; then continue; fi
    if [ -f "$sample" ]; then
      echo "$name --template UI/$name --sample $sample"
    else
      echo "$name --template UI/$name"
    fi
    for sample in "$root/tools/gallery/$name".*.json; do
      [ -f "$sample" ] || continue
      echo "$(basename "$sample" .json) --template UI/$name --sample $sample"
    done
  done
  for scene in "$root"/assets/Scenes/*.scene.json; do
    name="$(basename "$scene" .scene.json)"
    echo "$name --scene Scenes/$name"
  done
}

jobs=()
while read -r name args; do
  for lang in "${languages[@]}"; do
    for size in "${sizes[@]}"; do
      jobs+=("$out/$name-$lang-$size.png $lang $size $args")
    done
  done
done < <(views)

render() {
  local file="$1" lang="$2" size="$3"
  shift 3
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$rtview" --assets "$root/assets" "$@" \
      --lang "$lang" --size "$size" --frames 3 --screenshot "$file" >/dev/null 2>"$file.log"; then
    echo "gallery: $(basename "$file") failed:" >&2
    cat "$file.log" >&2
    return 1
  fi
  rm -f "$file.log"
}
export -f render
export rtview root
printf '%s\n' "${jobs[@]}" | xargs -P "${XQ_JOBS:-4}" -L 1 bash -c 'render "$@"' _
echo "gallery: ${#jobs[@]} pictures in $out"
