#!/usr/bin/env bash
# Builds a program against the libraries of an install prefix and runs it.
# run_consumer.sh <build tree> <work folder> <cmake arguments of the consumer project...> -- [runner...]
# The program runs as "<runner...> <program> <prefix>"; none of its libraries may come from the
# build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$1
work=$2
shift 2
args=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  args+=("$1")
  shift
done
[ $# -gt 0 ] && shift
prefix=$tree/testinstall/prefix
[ -x "$prefix/bin/YqYavClient" ] || { echo "no install in $prefix (install_prefix_test lays it out)"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
if ! cmake -S "$here/consumer" -B "$work/build" -G Ninja -DYQ_PREFIX="$prefix" "${args[@]}" >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  exit 1
fi
if ! cmake --build "$work/build" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
program=$work/build/consumer
ldd "$program" >"$work/ldd.txt"
if grep -F "=> $tree/lib/" "$work/ldd.txt"; then
  echo "the program loads libraries of the build tree, not of the install"
  exit 1
fi
if grep -F "not found" "$work/ldd.txt"; then
  echo "the program misses libraries"
  exit 1
fi
exec "$@" "$program" "$prefix"
