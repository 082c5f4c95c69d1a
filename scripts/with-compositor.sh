#!/usr/bin/env bash
# Runs a program on the current X display with a compositing manager (xcompmgr, when installed),
# so that translucent windows look as on a desktop: run.sh and run-local.sh start it on the Xvfb
# server they make. The manager ends with the display.
if command -v xcompmgr >/dev/null 2>&1 && [ -n "${DISPLAY:-}" ]; then
  xcompmgr -n >/dev/null 2>&1 &
fi
exec "$@"
