#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need.
# Idempotent: one apt-get update, then a non-interactive install of what is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git clang libclang-rt-14-dev lld
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qtbase5-private-dev qttools5-dev qttools5-dev-tools
  qtmultimedia5-dev qtwebengine5-dev libqt5webchannel5-dev libqt5svg5-dev libqt5opengl5-dev
  qtkeychain-qt5-dev libqt-color-widgets-dev
  # media
  ffmpeg libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libobs-dev
  # network and data
  libwebsocketpp-dev libboost-dev libboost-system-dev libboost-date-time-dev libboost-random-dev
  rapidjson-dev libssl-dev openssl libquazip1-qt5-dev zlib1g-dev libcurl4-openssl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev iputils-ping xvfb xauth dbus procps
  # beauty: Mesa GL (llvmpipe) for the beauty filter's offscreen context
  libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # application shell: the logind double of the sleep and wake test
  python3-dbusmock
  # widgets: the UI font, and the fixed font of the widget tests
  fonts-noto-cjk fonts-dejavu-core
  # rtc: libyuv, the reference of the frame converter benchmark
  libyuv-dev
  # upload and recording: python3 runs the fake object-storage server and the channel records'
  # independent reader; curl is the upload benchmark's reference
  python3 curl
  # push-and-record server: libobs modules (only obs-studio ships them), X11 lookups and the window
  # capture (XComposite), the RTMP peer, a private PulseAudio for the microphone test
  obs-studio libx11-dev libxcomposite-dev nginx libnginx-mod-rtmp pulseaudio pulseaudio-utils
  # system-audio loopback: the audio layer over PulseAudio
  libpulse-dev
  # bench: spdlog, the reference of the log benchmark
  libspdlog-dev
  # screen-capture desktop entries: desktop-file-validate checks the test entries
  desktop-file-utils
  # lobby: the media player stand-in plays through Qt Multimedia's GStreamer back end
  libqt5multimedia5-plugins gstreamer1.0-plugins-good gstreamer1.0-libav
  # palette: the tool messages' JSON Schema check
  python3-jsonschema
  # credential store: libsecret for QtKeychain's Secret Service back end; python3-dbus and
  # python3-gi run the private Secret Service of the local run (tests/support/secretservice)
  libsecret-1-0 python3-dbus python3-gi
  # classroom end to end: the student's clicks in the local run
  xdotool
  # run.sh under its own Xvfb: a compositing manager, so translucent covers and masks look as on
  # a desktop
  xcompmgr
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm run the socket.io peers of the tests; any recent one will do.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
