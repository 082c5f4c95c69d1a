#!/usr/bin/env bash
# Installs what is missing, builds the client program and starts it. Under a desktop session
# it shows its first window; without a display it runs under its own Xvfb server.
# Extra arguments go to the client (e.g. -client_type student). SIGTERM or Ctrl-C quit it
# through its normal quit sequence.
# --local (first argument): test equipment for trying the client without the real servers. Starts,
# on 127.0.0.1 only, the canned HTTP backend with its own sign-in and lobby pages
# (tests/support/localbackend) and the scripted socket.io room server, points the client at them
# through the settings override of a user data folder of its own (build/local-run/data), starts the
# client and stops the servers when it quits.
set -euo pipefail
cd "$(dirname "$0")/.."

local_mode=0
if [ "${1:-}" = "--local" ]; then
  local_mode=1
  shift
fi

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target YqYavClient

# Chromium's sandbox cannot run as root; only then is it switched off.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ "$local_mode" -eq 1 ]; then
  exec bash scripts/run-local.sh "$@"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/YqYavClient "$@"
fi
echo "run: no display; starting the client under Xvfb (with xcompmgr when installed)"
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" scripts/with-compositor.sh ./build/bin/YqYavClient "$@"
