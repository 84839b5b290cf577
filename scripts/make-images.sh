#!/usr/bin/env bash
# Regenerates the embedded images in resources/ (the "Orbelune" word mark and the two renditions of
# the "Velko Audio Labs" logo) with our own generator in tools/image-generator. Run by hand after
# changing the generator; not part of the build or the tests. Usage: scripts/make-images.sh [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

OUT_DIR="$(realpath -m "${1:-$PROJECT_DIR/resources}")"
BUILD_DIR="$PROJECT_DIR/build/image-generator"
JUCE_DIR=$("$SCRIPT_DIR/setup.sh" | tail -n 1)

cmake -S "$PROJECT_DIR/tools/image-generator" -B "$BUILD_DIR" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DJUCE_SOURCE_DIR="$JUCE_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target orbelune_image_generator
mkdir -p "$OUT_DIR"
"$BUILD_DIR/orbelune_image_generator_artefacts/Release/orbelune_image_generator" "$OUT_DIR"
