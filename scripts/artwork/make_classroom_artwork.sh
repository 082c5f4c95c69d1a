#!/usr/bin/env bash
# Draws the classroom's pictures and animations (our own artwork) and writes them into client/activities/res/,
# client/classroom/res/, client/seats/res/, client/students/res/, client/shell/res/, client/shellbase/res/, core/res/, webview/res/ and bench/classroom/. Run only when the drawings change; the results are
# committed. Needs g++, Qt 5 (Gui) and ffmpeg.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O2 -fPIC "$root/scripts/artwork/make_classroom_artwork.cpp" -o "$work/draw" \
  $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$work/frames" > "$work/manifest.txt"

while read -r kind name delay plays dest; do
  src="$work/frames/$name"
  out="$root/$dest"
  mkdir -p "$(dirname "$out")"
  # APNG rows without a filter: quicker to decode (and here smaller than with filters).
  case "$kind" in
    png)
      cp "$src/frame_000.png" "$out" ;;
    apng)
      ffmpeg -nostdin -v error -y -framerate "1000/$delay" -i "$src/frame_%03d.png" -plays "$plays" -pred none \
        -f apng "$out" ;;
    gif)
      # GIF counts repeats: -1 plays once, 0 forever.
      loop=$([ "$plays" = 0 ] && echo 0 || echo -1)
      ffmpeg -nostdin -v error -y -framerate "1000/$delay" -i "$src/frame_%03d.png" \
        -vf "split[a][b];[a]palettegen=reserve_transparent=1:stats_mode=full[p];[b][p]paletteuse=dither=none:alpha_threshold=128" \
        -loop "$loop" -f gif "$out" ;;
  esac
  echo "$dest"
done < "$work/manifest.txt"
