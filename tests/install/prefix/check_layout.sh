#!/usr/bin/env bash
# Installs the build tree into a prefix of its own (the install tests' programs link against it)
# and checks what the install lays out: the programs, their libraries, the recorder's locale and
# the beauty assets, where the programs look for them.
set -euo pipefail
tree=$1
prefix=$tree/testinstall/prefix
rm -rf "$prefix"
mkdir -p "$prefix"
if ! cmake --install "$tree" --prefix "$prefix" >"$tree/testinstall/install.log" 2>&1; then
  tail -20 "$tree/testinstall/install.log"
  echo "cmake --install failed (is the whole tree built?)"
  exit 1
fi
failures=0
need() { [ -e "$prefix/$1" ] || { echo "FAIL: the install has no $1"; failures=$((failures + 1)); }; }
need bin/YqYavClient
need bin/yqMacObsClient
for library in YqYavCore YqYavSocket YqYavAgora YqYavWebView YqYavFaceUnity frameTap YqYavObs yqScreenShot StrokeBezier; do
  need "lib/lib$library.so"
done
need share/YqYavClient/obs-studio/locale/en-US.ini
# The beauty filter reads ../Resources/faceunity/assets from the program's folder.
assets=Resources/faceunity/assets
need $assets/ai_face_processor_pc.bundle
need $assets/face_beautification.bundle
stickers=$(find "$prefix/$assets/stiker" -name '*.bundle' 2>/dev/null | wc -l)
backgrounds=$(find "$prefix/$assets/background" -name '*.png' 2>/dev/null | wc -l)
[ "$stickers" -ge 1 ] || { echo "FAIL: the install has no sticker"; failures=$((failures + 1)); }
[ "$backgrounds" -ge 1 ] || { echo "FAIL: the install has no background"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "ok: installed in $prefix ($stickers stickers, $backgrounds backgrounds)"
