#!/usr/bin/env bash
# Under scripts/xvfb-run-free.sh, one client sets a property on the root window and leaves; the
# next client still reads it. A server that resets when its last client leaves drops the property,
# and a client connecting while it resets finds no display.
set -euo pipefail
root=$1
# shellcheck disable=SC2016 # expanded by the inner shell
"$root/scripts/xvfb-run-free.sh" "-screen 0 640x480x24 -nolisten tcp" sh -c '
  xprop -root -f YQ_CHECK 8s -set YQ_CHECK kept
  for i in 1 2 3; do
    got=$(xprop -root YQ_CHECK)
    case $got in
      *\"kept\"*) ;;
      *) echo "client $i after the first: the root property is gone ($got)"; exit 1 ;;
    esac
  done
  for i in $(seq 50); do
    xprop -root YQ_CHECK >/dev/null || { echo "connection $i found no display"; exit 1; }
  done
'
echo "the display kept its state between clients"
