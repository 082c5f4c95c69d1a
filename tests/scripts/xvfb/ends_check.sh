#!/usr/bin/env bash
# scripts/xvfb-run-free.sh ends when its command does, even when the server ignores SIGTERM: a
# stand-in Xvfb that ignores it must be gone within seconds, and the command's status is kept.
set -euo pipefail
root=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/Xvfb" <<'FAKE'
#!/bin/sh
trap '' TERM
echo "$$" >"$YQ_FAKE_XVFB_PID"
echo 99 >&3
exec 3>&-
while :; do sleep 1; done
FAKE
chmod +x "$dir/Xvfb"
export YQ_FAKE_XVFB_PID="$dir/server.pid"
status=0
PATH="$dir:$PATH" timeout 30 "$root/scripts/xvfb-run-free.sh" "" sh -c 'exit 7' || status=$?
server=$(cat "$dir/server.pid")
if [ "$status" != 7 ]; then
  kill -9 "$server" 2>/dev/null || true
  echo "the run ended with $status, not the command's 7"
  exit 1
fi
for _ in $(seq 50); do
  state=$(awk '{print $3}' "/proc/$server/stat" 2>/dev/null || echo gone)
  case $state in gone | Z) echo "the server that ignored SIGTERM was ended"; exit 0 ;; esac
  sleep 0.1
done
kill -9 "$server" 2>/dev/null || true
echo "the server outlived the run"
exit 1
