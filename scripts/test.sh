#!/usr/bin/env bash
# Sets up, builds the plug-in, every test and the benchmarks, then runs every test with CTest.
# The tests that cross threads also run in a ThreadSanitizer build of their own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

THREAD_TESTS='^(ProcessorTest|StateTest|PresetManagerTest|AllocationTest|FirstLaunchStateTest|DebugLogTest)\.'

phase "1 of 2, thread-checked run (ThreadSanitizer)"
TSAN_DIR="$PROJECT_DIR/build/tsan"
configure_build "$TSAN_DIR" -DORBELUNE_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" \
    "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread"
phase "build: the unit tests with ThreadSanitizer"
cmake --build "$TSAN_DIR" --target orbelune_unit_tests
phase "tests: the tests that cross threads"
(cd "$TSAN_DIR" && TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure --timeout 600 -j "$(nproc)" -R "$THREAD_TESTS")

phase "2 of 2, main run"
BUILD_DIR="$PROJECT_DIR/build/test"
configure_build "$BUILD_DIR" -DORBELUNE_BUILD_TESTS=ON
phase "build: the plug-in, every test and the benchmarks"
cmake --build "$BUILD_DIR"
cd "$BUILD_DIR"
phase "tests: every test"
# Some editor tests open real windows and menus: give the run a virtual X display of its own.
xvfb-run -a -s "-screen 0 1920x1280x24" ctest --output-on-failure --timeout 600 -j "$(nproc)"
