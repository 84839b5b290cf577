#!/usr/bin/env bash
# Writes every editor component, and the whole editor, in both themes as PNG files for a person to
# look at. Usage: scripts/snapshots.sh [output folder] [name filter]; the folder defaults to
# build/snapshots. Not part of the test command.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

OUT_DIR="$(realpath -m "${1:-$PROJECT_DIR/build/snapshots}")"
FILTER="${2:-}"
BUILD_DIR="$PROJECT_DIR/build/test"

configure_build "$BUILD_DIR" -DORBELUNE_BUILD_TESTS=ON
cmake --build "$BUILD_DIR" --target orbelune_snapshots
mkdir -p "$OUT_DIR"
xvfb-run -a -s "-screen 0 1920x1280x24" "$BUILD_DIR/tests/orbelune_snapshots" "$OUT_DIR" "$FILTER"
