#!/usr/bin/env bash
# Makes every packaged sound again: the short clips with make_sounds.py (plain Python), then
# the background tracks with sox, which only this script needs. Run from anywhere:
#   tools/sounds/make_sounds.sh
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/Audio"
mkdir -p "$out/Music"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sx() { sox -R -q "$@"; }

/usr/bin/python3 "$(dirname "$0")/make_sounds.py" --out "$out/.."

# A track: plucked notes of a pentatonic tune over a quiet drone, with a little room.
track() {
  local name=$1 drone=$2 fifth=$3
  shift 3
  local parts=()
  local i=0
  for note in "$@"; do
    sx -n -r 22050 -c 1 "$work/n$i.wav" synth 0.42 pluck "$note" fade 0 0.42 0.2 gain -4
    parts+=("$work/n$i.wav")
    i=$((i + 1))
  done
  sx "${parts[@]}" "$work/melody.wav"
  local length
  length=$(soxi -D "$work/melody.wav")
  sx -n -r 22050 -c 1 "$work/drone.wav" synth "$length" sine "$drone" sine "$fifth" \
    remix - tremolo 0.2 40 fade 1 "$length" 1 gain -22
  sx -m "$work/melody.wav" "$work/drone.wav" -C 2 "$out/Music/$name.ogg" reverb 35 gain -n -3
}

track Bgm_1 D3 A3 D4 E4 G4 A4 B4 A4 G4 E4 D4 E4 G4 A4 G4 E4 D4 D4 \
  A4 B4 D5 B4 A4 G4 E4 G4 A4 G4 E4 D4 E4 D4 D4 D4
track Bgm_2 A2 E3 A4 C5 D5 E5 D5 C5 A4 G4 A4 C5 A4 G4 E4 G4 A4 A4 \
  E5 D5 C5 D5 E5 G5 E5 D5 C5 A4 C5 D5 C5 A4 A4 A4
