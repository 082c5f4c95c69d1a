#!/usr/bin/env bash
# Starts the client against the local backend (test equipment, see run.sh --local). Expects the
# client built in build/, and ffmpeg for the clips of the lobby's Play buttons and the AI lesson. Environment:
# YQ_LOCAL_AUTO=1 lets the pages sign in, play the first lesson's clip for a moment, watch its
# replay and enter it by themselves (with YQ_LOCAL_BAD_SIGN_INS=1 after trying each bad sign-in
# reply first; with YQ_LOCAL_UPLOAD=1 after uploading the lesson's local recording, which
# YQ_CLIENT_RECORD_CHECK=2001 makes at start); YQ_LOCAL_ROLE=teacher|tutor signs in that account
# instead of the student's; YQ_LOCAL_LESSON=2003 has them enter that lesson instead of the first;
# YQ_LOCAL_SCENES=a,b picks the scripted teacher's scenes (none: none;
# default all); YQ_LOCAL_PACE=0.25 plays their waits four times faster (default 1);
# YQ_LOCAL_DIR picks the run folder (default build/local-run); YQ_CLIENT the client
# program (default build/bin/YqYavClient); YQ_LOCAL_DEVICE_CHECK=1 switches the pre-class device
# check on (automatic at lesson entry while the run folder has no recent check, by hand from the
# lobby's Device test). The run brings an nginx-rtmp on a free port for the teacher's live push and,
# for a teacher, a private PulseAudio with the virtual audio device when none is reachable; it
# writes only below the run folder (recordings in <run dir>/documents). The room server runs the
# scripted teacher of
# tests/support/localbackend/teacher; commands go to it through the FIFO room.stdin of the run
# folder (e.g. "play group-room"), its reports to room.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
run_dir=${YQ_LOCAL_DIR:-$root/build/local-run}
client=${YQ_CLIENT:-$root/build/bin/YqYavClient}
mkdir -p "$run_dir/data/YqYavClient/config"
# Everything the run writes stays in the run folder: the client's data, settings, caches and the
# user folders (documents, videos, ...); the documents folder holds the lesson recordings
# (<run dir>/documents/yavel_record_files). The session's runtime folder stays the session's.
export XDG_DATA_HOME="$run_dir/data" XDG_CONFIG_HOME="$run_dir/config" XDG_CACHE_HOME="$run_dir/cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$run_dir/documents"
{
  printf 'XDG_DOCUMENTS_DIR="%s"\n' "$run_dir/documents"
  for dir in DESKTOP DOWNLOAD TEMPLATES PUBLICSHARE MUSIC PICTURES VIDEOS; do
    printf 'XDG_%s_DIR="%s"\n' "$dir" "$run_dir/home/${dir,,}"
  done
} >"$XDG_CONFIG_HOME/user-dirs.dirs"

if [ ! -d tests/peers/node_modules/socket.io ]; then
  (cd tests/peers && npm ci --no-audit --no-fund)
fi
# The test authority and its certificates (the room server's, the backend's and the storage's
# for the chat pictures' bucket) last two days: made again when they are missing or running out.
if ! openssl x509 -checkend 3600 -noout -in "$run_dir/certs/storage.pem" >/dev/null 2>&1; then
  bash tests/support/storageserver/make-storage-cert.sh "$run_dir/certs" \
    local-pictures.oss-local local-pictures.oss-accelerate >/dev/null
fi

pids=()
# Whether a process still runs under this script: the number of a job that has ended may belong
# to another program by now.
ours() {
  local pid=$1 stat rest
  for _ in 1 2 3 4 5 6; do
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    rest=${stat##*) }
    pid=$(echo "$rest" | cut -d' ' -f2)
    [ "$pid" = "$$" ] && return 0
    [ "$pid" -gt 1 ] 2>/dev/null || return 1
  done
  return 1
}
cleanup() {
  for pid in "${pids[@]}"; do { ours "$pid" && kill "$pid" 2>/dev/null; } || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# The clips, made once per run folder while the servers start: the lobby's Play buttons play
# lesson-clip.mp4; the AI lesson (lesson two) plays ai-lesson.mp4 in the teacher's seat (and over
# the whole window once the room falls back to the raw recording), ai-student.mp4 in the student's,
# and switches the teacher's seat to ai-switch.mp4. The test picture's counter shows the position.
mkdir -p "$run_dir/media"
clip_pids=()
make_clip() { # name, lavfi video source, size, tone in Hz, seconds
  local name=$1 source=$2 size=$3 tone=$4 seconds=$5
  [ -f "$run_dir/media/$name" ] && return 0
  (ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$source=size=$size:rate=25:duration=$seconds" \
     -f lavfi -i "sine=frequency=$tone:sample_rate=48000:duration=$seconds" -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
     -g 25 -c:a aac -b:a 96k -movflags +faststart -f mp4 "$run_dir/media/$name.part" \
     && mv "$run_dir/media/$name.part" "$run_dir/media/$name" \
     || echo "run-local: ffmpeg made no $name; its player will show an error" >&2) &
  clip_pids+=($!)
  pids+=($!)
}
make_clip lesson-clip.mp4 testsrc 960x540 440 30
make_clip ai-lesson.mp4 testsrc 960x540 330 60
make_clip ai-student.mp4 testsrc2 640x360 550 60
make_clip ai-switch.mp4 smptebars 960x540 660 60

if [ ! -f "$run_dir/media/lesson-song.mp3" ]; then
  (ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=523:sample_rate=44100:duration=40 \
     -c:a libmp3lame -b:a 96k -f mp3 "$run_dir/media/lesson-song.mp3.part" \
     && mv "$run_dir/media/lesson-song.mp3.part" "$run_dir/media/lesson-song.mp3" \
     || echo "run-local: ffmpeg made no song; the lobby's mp3 button will find no file" >&2) &
  pids+=($!)
fi

# Reads the first line matching a pattern from a server's output file, bounded to 15 s.
wait_for() {
  local file=$1 pattern=$2 line=""
  for _ in $(seq 150); do
    line=$(grep -m1 "$pattern" "$file" 2>/dev/null || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  echo "run-local: no '$pattern' from $file" >&2
  return 1
}

auto=(--media "$run_dir/media")
[ "${YQ_LOCAL_AUTO:-0}" = "1" ] && auto+=(--auto)
[ "${YQ_LOCAL_BAD_SIGN_INS:-0}" = "1" ] && auto+=(--bad-sign-ins)
[ "${YQ_LOCAL_UPLOAD:-0}" = "1" ] && auto+=(--upload-recordings)
[ -n "${YQ_LOCAL_LESSON:-}" ] && auto+=(--lesson="$YQ_LOCAL_LESSON")
[ "${YQ_LOCAL_DEVICE_CHECK:-0}" = "1" ] && auto+=(--device-check)
role=${YQ_LOCAL_ROLE:-student}
case "$role" in student|teacher|tutor) ;; *) echo "run-local: YQ_LOCAL_ROLE is student, teacher or tutor" >&2; exit 2 ;; esac
python3 tests/support/localbackend/localbackend.py "${auto[@]}" --role="$role" --certs="$run_dir/certs" \
  >"$run_dir/http.log" 2>&1 &
pids+=($!)
# The chat pictures' storage (the credentials the backend hands out); it quits when its standard
# input closes, so this script holds the pipe open.
rm -f "$run_dir/storage.stdin"
mkfifo "$run_dir/storage.stdin"
exec 4<>"$run_dir/storage.stdin"
python3 tests/support/storageserver/fake_storage_server.py "$run_dir/certs/storage.pem" "$run_dir/certs/storage.key" \
  --serve --cred=local-key:local-not-a-secret:local-sts <"$run_dir/storage.stdin" >"$run_dir/storage.log" 2>&1 &
pids+=($!)
# The stand-in engine's remote users: everyone else in the first lesson (lecturers at 1280x720,
# students at 640x360), unless the caller names them.
if [ -z "${YQ_RTC_STANDIN_REMOTE+x}" ]; then
  YQ_RTC_STANDIN_REMOTE=$(python3 - "$role" tests/support/localbackend/teacher/lesson.json <<'PY'
import json, sys
role, path = sys.argv[1].upper(), sys.argv[2]
users = json.load(open(path, encoding="utf-8"))["lessons"][0]["users"]
own = next((u["userId"] for u in users if u["role"] == role and "mobile" in u), None)
print(",".join("%s:%s" % (u["userId"], "640x360" if u["role"] == "STUDENT" else "1280x720")
               for u in users if u["userId"] != own))
PY
)
  export YQ_RTC_STANDIN_REMOTE
fi
# The teacher's live push goes to an nginx-rtmp on a free port of 127.0.0.1 (the scripted
# "push_addr" carries it as "$rtmp"), which records every stream to $run_dir/rtmp/<key>.flv;
# without nginx's rtmp module the push is reported failed and the lesson is still recorded. An
# nginx that is there but does not start ends the run at once.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
if [ -x /usr/sbin/nginx ] && [ -f /usr/lib/nginx/modules/ngx_rtmp_module.so ]; then
  mkdir -p "$run_dir/rtmp/logs"
  rtmp_port=$(free_port)
  cat >"$run_dir/rtmp/nginx.conf" <<NGINX
load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;
daemon off;
master_process off;
error_log $run_dir/rtmp/logs/error.log info;
pid $run_dir/rtmp/nginx.pid;
events { worker_connections 64; }
rtmp { server { listen 127.0.0.1:$rtmp_port;
  application live { live on; record all; record_path $run_dir/rtmp; } } }
NGINX
  /usr/sbin/nginx -c "$run_dir/rtmp/nginx.conf" -p "$run_dir/rtmp/" -e "$run_dir/rtmp/logs/error.log" \
    >"$run_dir/rtmp/nginx.log" 2>&1 &
  nginx_pid=$!
  pids+=($nginx_pid)
  # Ready once nginx itself listens there (a port taken between the choice and its start would
  # answer too, from another program).
  listening=0
  for _ in $(seq 100); do
    if ! kill -0 "$nginx_pid" 2>/dev/null; then break; fi
    if ss -Hltnp "sport = :$rtmp_port" 2>/dev/null | grep -q "pid=$nginx_pid,"; then listening=1; break; fi
    sleep 0.1
  done
  if [ "$listening" != 1 ]; then
    echo "run-local: nginx-rtmp did not start on 127.0.0.1:$rtmp_port:" >&2
    tail -n 5 "$run_dir/rtmp/nginx.log" "$run_dir/rtmp/logs/error.log" >&2 2>/dev/null || true
    exit 1
  fi
  export YQ_LOCAL_RTMP_URL="rtmp://127.0.0.1:$rtmp_port"
else
  echo "run-local: no nginx with its rtmp module; the teacher's live push will fail" >&2
fi
# The scenes' "$media": the backend's media folder.
http_port=$(wait_for "$run_dir/http.log" '^port ' | awk '{print $2}')
export YQ_LOCAL_MEDIA_URL="http://127.0.0.1:$http_port/local/media"
# The room server quits when its standard input closes: this script holds the pipe open.
rm -f "$run_dir/room.stdin"
mkfifo "$run_dir/room.stdin"
exec 3<>"$run_dir/room.stdin"
(cd tests/peers && exec node "$root/tests/socket/requests_wire/scripted-room-server.js" \
    --certs="$run_dir/certs" --teacher="$root/tests/support/localbackend/teacher" \
    ${YQ_LOCAL_SCENES+--scenes="$YQ_LOCAL_SCENES"} <"$run_dir/room.stdin" >"$run_dir/room.log" 2>&1) &
pids+=($!)

# A private session bus and a Secret Service of our own (tests/support/secretservice: secrets in its
# memory only), as the tests give themselves one: the remembered password and the crash-restore
# secrets are kept as on a desktop, and nothing reaches the user's own session or keyring.
secrets_python=/usr/bin/python3
if command -v dbus-daemon >/dev/null && "$secrets_python" -c 'import dbus, gi' 2>/dev/null; then
  dbus-daemon --config-file="$root/tests/support/dbus/private-session.conf" --nofork --nopidfile \
    --print-address=1 >"$run_dir/bus.address" 2>"$run_dir/bus.log" &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS=$(wait_for "$run_dir/bus.address" '^unix:')
  "$secrets_python" tests/support/secretservice/secretservice.py >"$run_dir/secrets.log" 2>&1 &
  pids+=($!)
  wait_for "$run_dir/secrets.log" '^ready' >/dev/null
else
  echo "run-local: no dbus-daemon or python3-dbus; the client runs without a credential store" >&2
fi

# A teacher's lesson needs the virtual audio device (the two YavLoop null sinks) and an output
# sink. When no PulseAudio that has them is reachable, a teacher's run brings a private one, as it
# brings its own session bus: its own 0700 runtime folder and socket, no autospawn, ended with the
# run; the client's sound then goes to its null sink "speakers".
pulse_dir=$run_dir/pulse
mkdir -p "$pulse_dir"
chmod 700 "$pulse_dir"
printf 'autospawn = no\n' >"$pulse_dir/client.conf"
has_loop_sinks() {
  local sinks
  sinks=$(PULSE_CLIENTCONFIG="$pulse_dir/client.conf" timeout 5 pactl list short sinks 2>/dev/null | awk '{print $2}') || return 1
  grep -qx YLPDevice <<<"$sinks" && grep -qx YLPDevice_UISounds <<<"$sinks"
}
if [ "$role" != teacher ]; then
  :
elif ! command -v pactl >/dev/null || ! command -v pulseaudio >/dev/null; then
  echo "run-local: no pulseaudio or pactl; the teacher's lesson cannot start its live push" >&2
elif ! has_loop_sinks; then
  rm -rf "$pulse_dir/run"
  mkdir -m 0700 "$pulse_dir/run"
  HOME=$pulse_dir XDG_RUNTIME_DIR=$pulse_dir/run PULSE_CLIENTCONFIG=$pulse_dir/client.conf \
    env -u PULSE_SERVER pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --log-target=stderr -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse_dir/run/native" \
    -L "module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
    -L "module-null-sink sink_name=YLPDevice sink_properties=device.description=YavLoop" \
    -L "module-null-sink sink_name=YLPDevice_UISounds sink_properties=device.description=YavLoop_UISounds" \
    >"$pulse_dir/pulseaudio.log" 2>&1 &
  pids+=($!)
  # The socket lies in a 0700 folder: anonymous access is this user's only.
  export PULSE_SERVER="unix:$pulse_dir/run/native" PULSE_CLIENTCONFIG="$pulse_dir/client.conf"
  for _ in $(seq 100); do
    has_loop_sinks && break
    sleep 0.1
  done
  if ! has_loop_sinks; then
    echo "run-local: the private PulseAudio did not start:" >&2
    tail -n 5 "$pulse_dir/pulseaudio.log" >&2
    exit 1
  fi
  pactl set-default-sink speakers
  echo "run-local: a private PulseAudio with the virtual audio device at $PULSE_SERVER"
fi

room_port=$(wait_for "$run_dir/room.log" '"listening"' | sed 's/.*"port":\([0-9]*\).*/\1/')
storage_port=$(wait_for "$run_dir/storage.log" '^port ' | awk '{print $2}')
base="http://127.0.0.1:$http_port"

cat >"$run_dir/data/YqYavClient/config/setting_core.ini" <<INI
[network_url]
socketio_url=wss://127.0.0.1:$room_port
get_app_config_url=$base/config/appconfig.json
login_url=$base/login-server/
home_url=$base/home-server/
room_url=$base/room-server/
chat_url=$base/room-server/chat
littleBlackBoardUrl=$base/room-server/smallblackboard
yav_api_url=$base/yav-api
replay_url=$base/home-server/replay
work_order_chat_url=$base/room-server/workchat
tracker_url=$base/tracker/recordBatch
check_update_url=$base/yav-api/yav-client-setup-out/setup/sync
shop_window_url=$base/room-server/shopwindow
goods_box_url=$base/room-server/goodsbox
oss_domain=localhost:$storage_port
[rtc]
default_app_id=0123456789abcdef0123456789abcdef
[help_center]
net_delay_host=127.0.0.1
INI
echo "run-local: backend $base, room server wss://127.0.0.1:$room_port, storage https://localhost:$storage_port, logs in $run_dir"

for pid in "${clip_pids[@]}"; do wait "$pid" || true; done
# Nothing probes outside hosts: the network counts as online.
export YQ_CLIENT_NETWORK_DETECTION=0
export SSL_CERT_FILE="$run_dir/certs/ca.pem"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# The client runs in the background so that SIGTERM or Ctrl-C reach it at once; the servers stop
# when it has quit.
rm -f "$run_dir/client.pid"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$client" "$@" &
  echo $! >"$run_dir/client.pid"
else
  echo "run-local: no display; starting the client under Xvfb"
  # The signals go to the client itself: xvfb-run, when signalled, leaves its Xvfb running.
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    /bin/sh -c 'echo $$ >"$0"; exec "$@"' "$run_dir/client.pid" "$root/scripts/with-compositor.sh" "$client" "$@" &
fi
client_pid=$!
# The automatic student answers the sign-in prompt, which stays until 签到 is clicked.
if [ "${YQ_LOCAL_AUTO:-0}" = "1" ] && [ "$role" = student ]; then
  bash "$root/tests/support/localbackend/sign-in-click.sh" "$run_dir/room.log" "$run_dir/client.pid" \
    >>"$run_dir/sign-in-click.log" 2>&1 &
  pids+=($!)
fi
signalled=0
signal_client() {
  local pid
  pid=$(cat "$run_dir/client.pid" 2>/dev/null || true)
  pid=${pid:-$client_pid}
  if ours "$pid"; then kill -TERM "$pid" 2>/dev/null || true; fi
}
trap 'signalled=1; signal_client' INT TERM
status=0
wait "$client_pid" || status=$?
# A signal interrupts the first wait: the status is the client's own, from its quit.
if [ "$signalled" = 1 ]; then
  status=0
  wait "$client_pid" || status=$?
fi
exit "$status"
