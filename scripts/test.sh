#!/usr/bin/env bash
# Builds and runs every test: a normal build, a build under AddressSanitizer
# and UndefinedBehaviorSanitizer, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh tests

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

source scripts/release.sh

# The tests ctest counted as skipped in the log of a run, one a line.
skipped_tests() {
  sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$1"
}

# Whether this user may make a mount namespace (root: CAP_SYS_ADMIN, which
# a container may withhold; another user: unprivileged user namespaces).
mount_namespace_here() {
  if [ "$(id -u)" -eq 0 ]; then
    unshare --mount --propagation private true
  else
    unshare --user --map-root-user --mount --propagation private true
  fi 2>/dev/null
}

# A test of the programs' tests or of the Wayland tests (sway and the
# toolkit's Wayland platform are installed by scripts/setup.sh) that was
# skipped fails the stage, but for the cases the README names, which this
# machine decides, not the setup: the start without /proc where no mount
# namespace can be made, the starts as another user where the tests do not
# run as root, and the idle demo's plug where a udev daemon runs or the
# demo cannot have a /dev of its own (root in a mount namespace).
check_program_skips() {
  local dir=$1 log=$2 suites="" test program
  for program in program_tests program_wayland_tests keymap_wayland_tests; do
    [ -x "$dir/bin/$program" ] || continue
    suites+=$("$dir/bin/$program" --gtest_list_tests | sed -n 's/^\([A-Za-z0-9_]*\)\.$/\1/p')$'\n'
  done
  for test in $(skipped_tests "$log"); do
    grep -qx "${test%%.*}" <<<"$suites" || continue
    case $test in
      SingleKorvane.WithoutProcTheFoldersPathIsTheSocketsAddress)
        if ! mount_namespace_here; then
          echo "note: $test skipped: no mount namespace can be made here" >&2
          continue
        fi
        ;;
      SingleKorvaneUnderSu.*)
        if [ "$(id -u)" -ne 0 ]; then
          echo "note: $test skipped: only root starts the program as another user" >&2
          continue
        fi
        ;;
      IdleDemo.SeesAPlugAndAnUnplugOfAHidrawNode)
        if [ -e /run/udev/control ] || [ "$(id -u)" -ne 0 ] || ! mount_namespace_here; then
          echo "note: $test skipped: a udev daemon runs, or the demo can have no /dev of its own here" >&2
          continue
        fi
        ;;
    esac
    echo "$test was skipped" >&2
    exit 1
  done
}

# Runs a build's tests: the ones that need an X server or start a desktop
# of their own (ctest label x11) under an Xvfb of their own on a free
# display, one at a time as they share its keyboard; the rest offscreen.
# Without a display the X11 tests would skip, and scripts/setup.sh installs
# every desktop, so a skip among them fails the stage.
run_tests() {
  local dir=$1
  local log="$dir/tests.log"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure -LE x11 | tee "$log"
  check_program_skips "$dir" "$log"
  log="$dir/x11-tests.log"
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -L x11 </dev/null | tee "$log"
  if [ -n "$(skipped_tests "$log")" ]; then
    echo "X11 or desktop tests skipped:" $(skipped_tests "$log") >&2
    exit 1
  fi
}

echo "== normal build"
configure_release
cmake --build build/release -j "$jobs"
run_tests build/release

echo "== sanitizer build"
# With CMake's default generator (Unix Makefiles), as packagers and IDEs
# build, so that every target keeps building with it as with Ninja. A
# folder an older run configured for Ninja is made anew.
if [ -f build/asan/CMakeCache.txt ] &&
  ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' build/asan/CMakeCache.txt; then
  rm -rf build/asan
fi
env -u CMAKE_GENERATOR cmake -S . -B build/asan -DKORVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON \
  -DKORVANE_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
run_tests build/asan

echo "== benchmarks (smoke run)"
for b in build/release/bench-bin/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.01 >/dev/null
done

echo "== fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_FUZZ=ON -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target korvane_fuzzers
fuzz_seconds=${KORVANE_FUZZ_SECONDS:-20}
for f in build/fuzz/fuzz-bin/*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=tests/fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=""
  echo "-- $name (${fuzz_seconds}s)"
  "$f" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" $seeds 2>"build/fuzz/$name.log" || { tail -50 "build/fuzz/$name.log"; exit 1; }
done
echo "All test stages passed."
