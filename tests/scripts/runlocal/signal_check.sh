#!/usr/bin/env bash
# Starts scripts/run-local.sh without a display and with a stand-in client, sends the script
# SIGTERM, and checks that the client got it, the script exits 0, and no Xvfb is left behind.
set -euo pipefail
root=$1
work=$(mktemp -d)
runner=""
cleanup() {
  [ -n "$runner" ] && kill -TERM "$runner" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/client.sh" <<'SH'
#!/bin/sh
echo "$$ $DISPLAY" >"$YQ_TEST_OUT.part" && mv "$YQ_TEST_OUT.part" "$YQ_TEST_OUT"
trap 'echo term >>"$YQ_TEST_OUT"; exit 0' TERM
while :; do sleep 0.2; done
SH
chmod +x "$work/client.sh"

env -u DISPLAY -u WAYLAND_DISPLAY YQ_TEST_OUT="$work/client.out" YQ_CLIENT="$work/client.sh" \
  YQ_LOCAL_SCENES=none YQ_LOCAL_DIR="$work/run" bash "$root/scripts/run-local.sh" >"$work/run.out" 2>&1 &
runner=$!
for _ in $(seq 1200); do
  [ -s "$work/client.out" ] && break
  kill -0 "$runner" 2>/dev/null || { echo "run-local ended before the client started:"; cat "$work/run.out"; exit 1; }
  sleep 0.1
done
[ -s "$work/client.out" ] || { echo "the client never started:"; cat "$work/run.out"; exit 1; }
display=$(awk '{print $2}' "$work/client.out")
[ -n "$display" ] || { echo "the client has no display"; exit 1; }

kill -TERM "$runner"
status=0
wait "$runner" || status=$?
runner=""
[ "$status" = 0 ] || { echo "run-local exited $status"; cat "$work/run.out"; exit 1; }
grep -qx term "$work/client.out" || { echo "the client got no SIGTERM"; exit 1; }
for _ in $(seq 50); do
  pgrep -f "^Xvfb $display " >/dev/null || { echo "ok: client signalled, Xvfb $display gone"; exit 0; }
  sleep 0.1
done
echo "Xvfb $display still runs after the local run quit"
exit 1
