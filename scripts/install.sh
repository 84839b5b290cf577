#!/usr/bin/env bash
# Sets up, builds the plug-in (Release) and installs it into ~/.vst3.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

BUILD_DIR="$PROJECT_DIR/build/release"
configure_build "$BUILD_DIR" -DORBELUNE_BUILD_TESTS=OFF
phase "build: the plug-in (Release)"
cmake --build "$BUILD_DIR" --target Orbelune_VST3

BUNDLE="$BUILD_DIR/Orbelune_artefacts/Release/VST3/Velko Orbelune.vst3"
DEST_DIR="$HOME/.vst3"
phase "install: $DEST_DIR"
mkdir -p "$DEST_DIR"
rm -rf "$DEST_DIR/Velko Orbelune.vst3"
cp -R "$BUNDLE" "$DEST_DIR/"
echo "Installed: $DEST_DIR/Velko Orbelune.vst3"
