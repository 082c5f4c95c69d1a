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
phase suite ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, in a clang
# tree of its own (the developers' build-asan; the fuzz tree only builds the fuzzers).
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYQ_SANITIZE=ON -DYQ_BUILD_BENCHMARKS=OFF
phase asan-build cmake --build build-asan -j "$jobs"
phase asan-suite ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

# The system-audio loopback's tests (label audiomixer) and the roster's (students_roster_test,
# students_rostersearch_test: the search worker) under ThreadSanitizer, in a clang tree of their own
# that builds only them.
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYQ_SANITIZE_THREAD=ON -DYQ_BUILD_BENCHMARKS=OFF
phase tsan-build cmake --build build-tsan -j "$jobs" --target platform_audiohal_test platform_pulseaudiohal_test \
  recording_ylputils_test recording_ylpdevices_test recording_playthrough_test recording_controlsync_test \
  recording_preferreddevices_test recording_devicemanager_test recording_audiomixbridge_test \
  recording_loopbackpulse_test students_roster_test students_rostersearch_test
phase tsan-suite ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L audiomixer
phase tsan-roster ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^students_roster(search)?_test$'


# Short libFuzzer runs, in a clang build of their own.
if grep -rqs --include=CMakeLists.txt 'yq_add_fuzzer' tests; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DYQ_FUZZ=ON -DYQ_BUILD_BENCHMARKS=OFF
  phase fuzz-build cmake --build build-fuzz -j "$jobs" --target yq_fuzzers
  phase fuzz-run ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L '^fuzz$'
fi
printf 'test.sh: %s\n' "${phases[@]}"
