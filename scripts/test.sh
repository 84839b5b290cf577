#!/usr/bin/env bash
# Sets up, builds the plug-in, every test and the benchmarks, then runs every test with CTest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

BUILD_DIR="$PROJECT_DIR/build/test"
configure_build "$BUILD_DIR" -DORBELUNE_BUILD_TESTS=ON
cmake --build "$BUILD_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
