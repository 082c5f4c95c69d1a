#!/usr/bin/env bash
# Any build of the client's target brings what the client starts and reads at run time: asks
# Ninja for the target's dependency graph and finds there (or, for what the configure step lays
# out, in the tree) the push-and-record server the recording control starts, the beauty packages
# the renderer reads and the recorder's locale file, each named in the code that uses it, and
# everything the install copies from the build tree beside the client.
set -euo pipefail
root=$1
tree=$2
command -v ninja >/dev/null || { echo "ninja is missing (package ninja-build)"; exit 1; }
[ -f "$tree/build.ninja" ] || { echo "$tree is not a Ninja build tree"; exit 1; }

graph=$(ninja -C "$tree" -t graph YqYavClient | sed -n 's/^"[^"]*" \[label="\([^"]*\)".*/\1/p')
[ -n "$graph" ] || { echo "ninja gave no graph for YqYavClient"; exit 1; }
in_graph() { grep -qxF "$1" <<<"$graph" || grep -qxF "$tree/$1" <<<"$graph"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The code that uses a file must still name it: the list below follows the code.
named_in() { # file, text
  grep -qF -- "$2" "$root/$1" || fail "$1 no longer names $2: this check's list is out of date"
}

# Built by the build: in the client's graph.
named_in client/recording/CObsServerWorker.h 'QStringLiteral("yqMacObsClient")'
named_in beauty/FaceUnityParamsFile.cpp '"../Resources/faceunity/assets"'
named_in beauty/FaceUnityParamsFile.cpp '"/ai_face_processor_pc.bundle"'
named_in beauty/FaceUnityParamsFile.cpp '"/face_beautification.bundle"'
for file in bin/yqMacObsClient \
            Resources/faceunity/assets/ai_face_processor_pc.bundle \
            Resources/faceunity/assets/face_beautification.bundle; do
  in_graph "$file" || fail "a build of YqYavClient does not make $file"
done
# Laid out by the configure step.
named_in recorder/obs/PlatformPaths_linux.cpp '"/../share/YqYavClient/obs-studio"'
[ -f "$tree/share/YqYavClient/obs-studio/locale/en-US.ini" ] \
  || fail "the tree has no share/YqYavClient/obs-studio/locale/en-US.ini"

# What the install copies from the build tree (programs, libraries, data folders) comes with a
# build of the client.
installs=$(grep -rhoE --include=cmake_install.cmake 'file\(INSTALL DESTINATION "[^"]*" TYPE [A-Z_]+ FILES "[^"]*"' "$tree" \
  | sed -E 's/.* TYPE ([A-Z_]+) FILES "([^"]*)"/\1 \2/' | sort -u)
[ -n "$installs" ] || fail "no install rules found in $tree"
while read -r type path; do
  case "$path" in "$tree"/*) ;; *) continue ;; esac # copied from the sources
  relative=${path#"$tree"/}
  [ "$relative" = bin/YqYavClient ] && continue
  if [ "$type" = DIRECTORY ]; then
    grep -q -- "^\($tree/\)\?$relative/" <<<"$graph" || fail "a build of YqYavClient makes nothing in $relative, which the install copies"
  else
    in_graph "$relative" || fail "a build of YqYavClient does not make $relative, which the install copies"
  fi
done <<<"$installs"

if [ "$failures" -gt 0 ]; then
  echo "$failures missing from what a build of YqYavClient brings"
  exit 1
fi
echo "ok: a build of YqYavClient brings its server program, the beauty packages, the recorder's locale and what the install copies"
