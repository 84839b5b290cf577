#!/usr/bin/env bash
# Sets up, builds the plug-in (Release) and installs it into ~/.vst3 of the person who plays it.
# Run as yourself, it raises rights only to install missing Debian packages (through sudo). Run
# through sudo, it installs those packages as root, then builds and installs as the user who
# called sudo. Run as root without sudo, it installs into root's own ~/.vst3.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/build-common.sh"

# The user the plug-in is built and installed for: the one who called sudo when this runs as root
# through it, otherwise whoever runs it.
install_user()
{
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
        echo "$SUDO_USER"
    else
        id -un
    fi
}

# The folder the plug-in goes into: ~/.vst3 of the install user.
install_folder()
{
    local user home
    user=$(install_user)
    if [ "$user" = "$(id -un)" ]; then
        home="$HOME"
    else
        home=$(getent passwd "$user" | cut -d: -f6) || home=""
    fi
    if [ -z "$home" ]; then
        echo "install: cannot find the home folder of $user" >&2
        return 1
    fi
    echo "$home/.vst3"
}

# As root through sudo: the packages as root, then everything else as the user who called sudo,
# so that their build folder, JUCE cache and plug-in folder stay theirs.
hand_over_to_caller()
{
    local user="$1"
    shift
    local dest
    dest=$(install_folder)
    phase "packages: as root"
    "$SCRIPT_DIR/setup.sh" --packages-only
    # An earlier run as root may have left build folders that the user cannot write.
    if [ -d "$PROJECT_DIR/build" ]; then
        find "$PROJECT_DIR/build" -user 0 -exec chown -h "$user:" {} +
    fi
    phase "build and install: as $user, into $dest"
    exec sudo -u "$user" -H -- "$SCRIPT_DIR/install.sh" "$@"
}

main()
{
    local user
    user=$(install_user)
    if [ "$user" != "$(id -un)" ]; then
        hand_over_to_caller "$user" "$@"
    fi

    local build_dir="$PROJECT_DIR/build/release"
    configure_build "$build_dir" -DORBELUNE_BUILD_TESTS=OFF
    phase "build: the plug-in (Release)"
    cmake --build "$build_dir" --target Orbelune_VST3

    local bundle="$build_dir/Orbelune_artefacts/Release/VST3/Velko Orbelune.vst3"
    local dest
    dest=$(install_folder)
    phase "install: $dest"
    mkdir -p "$dest"
    rm -rf "$dest/Velko Orbelune.vst3"
    cp -R "$bundle" "$dest/"
    echo "Installed: $dest/Velko Orbelune.vst3"
}

# Sourced by the tests for its functions; run, it installs.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main "$@"
fi
