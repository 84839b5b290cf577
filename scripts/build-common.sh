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
