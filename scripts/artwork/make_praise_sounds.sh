#!/usr/bin/env bash
# Makes the four praise sounds of the classroom (our own short chimes) into
# client/classroom/res/data/audio/. Run only when the sounds change; the results are committed.
# Needs ffmpeg with libmp3lame.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/client/classroom/res/data/audio"
mkdir -p "$out"

# name and the notes (Hz) it rings, each 0.18 s, with a soft decay.
chime() {
  local name=$1
  shift
  local expr="" t=0 n
  for n in "$@"; do
    expr+="${expr:+ + }between(t\\,$t\\,$t+0.45)*sin(2*PI*$n*(t-$t))*exp(-6*(t-$t))*0.35"
    t=$(awk -v t="$t" 'BEGIN{printf "%.2f", t + 0.18}')
  done
  ffmpeg -nostdin -v error -y -f lavfi -i "aevalsrc=$expr:s=44100:d=$(awk -v t="$t" 'BEGIN{printf "%.2f", t + 0.45}')" \
    -ac 1 -c:a libmp3lame -b:a 64k -map_metadata -1 -write_xing 0 "$out/$name.mp3"
  echo "client/classroom/res/data/audio/$name.mp3"
}

chime flower 880 1318.5
chime thumbs_up 659.3 987.8
chime crown 523.3 659.3 784 1046.5
chime candy 1174.7 1568 1174.7
