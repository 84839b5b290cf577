# Shared by install.sh and test.sh: set-up, then a CMake configure of one build folder.
# Usage: configure_build <build dir> [extra cmake args...]

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PROJECT_DIR="$(cd "$SCRIPT_DIR/.." && pwd)"

# One line per phase, so that a long quiet step never looks like a hang.
phase() { echo "==> $*"; }

configure_build()
{
    local build_dir="$1"
    shift
    local juce_dir
    juce_dir=$("$SCRIPT_DIR/setup.sh" | tail -n 1)
    # A folder configured against another JUCE folder (an earlier set-up, before a patch changed)
    # cannot be configured again: JUCE's helper tool keeps a build of its own that names the old
    # source. Such a folder is built afresh.
    local tool_cache="$build_dir/juce/tools/CMakeCache.txt"
    if [ -f "$tool_cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$juce_dir" "$tool_cache"; then
        phase "clean: ${build_dir#"$PROJECT_DIR"/} was configured against another JUCE folder"
        rm -rf "$build_dir"
    fi
    if [ -f "$build_dir/CMakeCache.txt" ]; then
        phase "configure: ${build_dir#"$PROJECT_DIR"/}"
    else
        # A new folder's configure builds JUCE's helper tool and prints nothing meanwhile.
        phase "configure: ${build_dir#"$PROJECT_DIR"/} (first run builds JUCE's helper tool: a minute or two without output)"
    fi
    cmake -S "$PROJECT_DIR" -B "$build_dir" -G Ninja \
          -DCMAKE_BUILD_TYPE=Release \
          -DJUCE_SOURCE_DIR="$juce_dir" "$@" >/dev/null
}
