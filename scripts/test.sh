#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test (this is what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

# Each phase's wall time, printed as it ends and again at the end.
phases=()
phase() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  phases+=("$name $((SECONDS - start)) s")
  echo "test.sh: $name took $((SECONDS - start)) s"
}

phase setup bash scripts/setup.sh

# npm peers of the tests (socket.io servers and the like), pinned by their lock files.
npm_peers() {
  while IFS= read -r lock; do
    dir=$(dirname "$lock")
    echo "npm ci in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  done < <(find tests -name package-lock.json -not -path '*/node_modules/*' | sort)
}
phase npm npm_peers

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase build cmake --build build -j "$jobs"

# A tree built in the background at the lowest priority, while a suite runs: the suites mostly wait
# on servers and timers, and a waking test still takes its CPU first. The build runs in a session of
# its own (so that it can be ended as a group); where the kernel groups sessions for scheduling
# (autogroup), that group is lowered too, else it would weigh as much as the whole suite. The
# build's output goes to <tree>/test-build.log and is printed when it is awaited.
bg_pids=()
bg_build() {
  local tree=$1
  shift
  setsid sh -c 'echo 19 2>/dev/null >/proc/self/autogroup; exec nice -n 19 "$@"' sh \
    cmake --build "$tree" -j "$jobs" "$@" >"$tree/test-build.log" 2>&1 &
  bg_pids+=($!)
  eval "bg_pid_${tree//-/_}=$!"
}
await_build() {
  local tree=$1 var="bg_pid_${1//-/_}" rc=0
  wait "${!var}" || rc=$?
  cat "$tree/test-build.log"
  return $rc
}
# A failed phase ends the script; a background build (its own process group) must not outlive it.
trap 'for p in "${bg_pids[@]}"; do kill -- "-$p" 2>/dev/null || true; done' EXIT

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, in a clang
# tree of its own (the developers' build-asan; the fuzz tree only builds the fuzzers). It builds
# while the plain suite runs.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYQ_SANITIZE=ON -DYQ_BUILD_BENCHMARKS=OFF
bg_build build-asan
phase suite ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
phase asan-build await_build build-asan

# The system-audio loopback's tests (label audiomixer) and the roster's (students_roster_test,
# students_rostersearch_test: the search worker) under ThreadSanitizer, in a clang tree of their own
# that builds only them; it and the fuzz tree build while the ASan suite runs.
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYQ_SANITIZE_THREAD=ON -DYQ_BUILD_BENCHMARKS=OFF
bg_build build-tsan --target platform_audiohal_test platform_pulseaudiohal_test \
  recording_ylputils_test recording_ylpdevices_test recording_playthrough_test recording_controlsync_test \
  recording_preferreddevices_test recording_devicemanager_test recording_audiomixbridge_test \
  recording_loopbackpulse_test students_roster_test students_rostersearch_test
fuzz=0
if grep -rqs --include=CMakeLists.txt 'yq_add_fuzzer' tests; then
  fuzz=1
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DYQ_FUZZ=ON -DYQ_BUILD_BENCHMARKS=OFF
  bg_build build-fuzz --target yq_fuzzers
fi
# A fresh ASan tree has no test times of its own: it starts the longest first by the plain suite's.
if [ ! -f build-asan/Testing/Temporary/CTestCostData.txt ] && [ -f build/Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p build-asan/Testing/Temporary
  cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/
fi
phase asan-suite ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

phase tsan-build await_build build-tsan
phase tsan-suite ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L audiomixer
phase tsan-roster ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^students_roster(search)?_test$'

# Short libFuzzer runs, in a clang build of their own.
if [ "$fuzz" = 1 ]; then
  phase fuzz-build await_build build-fuzz
  phase fuzz-run ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L '^fuzz$'
fi
printf 'test.sh: %s\n' "${phases[@]}"
