#!/usr/bin/env bash
# Installs the build's Debian packages and fetches JUCE 8.0.6 (Debian's source package
# from the trixie suite) into a cache folder outside the clone, then applies the patches in
# scripts/patches/ to it. Idempotent: a second run reuses the cached JUCE source and installs
# nothing already present; when the patches change, JUCE is unpacked and patched afresh.
# Prints the JUCE source folder on its last line. With --packages-only it installs the packages
# and stops.
set -euo pipefail

JUCE_WANTED_VERSION="8.0.6+ds-2"
CACHE_ROOT="${ORBELUNE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velko-orbelune}"
PATCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/patches"
# The patched tree has a folder of its own, so that an unpatched one left by an earlier set-up
# is never taken for it; the checksums of the patches it carries are kept inside it.
JUCE_DIR="$CACHE_ROOT/juce-8.0.6-patched"
PATCH_STAMP="$JUCE_DIR/.orbelune-juce-patches"

PACKAGES=(
    g++ cmake ninja-build pkg-config dpkg-dev patch ca-certificates
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev libexpat1-dev
    libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core
)

log() { echo "setup: $*" >&2; }

install_packages()
{
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    # Only this step needs root: as anyone else, it raises rights through sudo for apt alone.
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            log "packages are missing and there is no sudo: run this as root, or install: ${missing[*]}"
            exit 1
        fi
        log "installing the packages through sudo (it may ask for your password)"
        as_root=(sudo)
    fi
    log "installing ${missing[*]} (apt works quietly; this can take several minutes)"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The Debian mirror this machine already uses, from either apt configuration form: the entry that
# serves Debian's own release suite (this system's codename) and, when it names a key, Debian's
# archive key, so that a third-party repository listed first never receives the source request.
find_mirror()
{
    local codename="" uri=""
    codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
    if [ -z "$codename" ]; then
        log "could not read this system's Debian codename from /etc/os-release"
        exit 1
    fi
    if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
        # deb822 stanzas are separated by blank lines; field names are case-insensitive.
        uri=$(awk -v codename="$codename" '
            function finish() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " codename " ") && enabled != "no" \
                    && (signedBy == "" || signedBy ~ /debian-archive-keyring/) && uris != "" && found == "")
                    { split(uris, list, " "); found = list[1] }
                types = suites = uris = signedBy = enabled = ""
            }
            FNR == 1 { finish() }  # a file may end without a blank line: its last stanza ends there
            /^[[:space:]]*$/ { finish(); next }
            /^#/ { next }
            {
                field = tolower($1); value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
                if (field == "types:") types = value
                else if (field == "suites:") suites = value
                else if (field == "uris:") uris = value
                else if (field == "signed-by:") signedBy = value
                else if (field == "enabled:") enabled = tolower(value)
            }
            END { finish(); print found }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    fi
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk -v codename="$codename" '
            $1 == "deb" {
                options = ""
                if ($2 ~ /^\[/) { for (i = 2; i <= NF; ++i) { options = options " " $i; if ($i ~ /\]$/) break }; i++ } else i = 2
                if ($(i + 1) == codename && (options !~ /signed-by=/ || options ~ /debian-archive-keyring/)) { print $i; exit }
            }' /etc/apt/sources.list 2>/dev/null || true)
    fi
    if [ -z "$uri" ]; then
        log "could not find the Debian mirror for $codename in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list"
        exit 1
    fi
    echo "${uri%/}"
}

# The checksums of the patches, in the order they are applied.
patch_checksums()
{
    (cd "$PATCH_DIR" && sha256sum -- *.patch)
}

# Downloads Debian's JUCE source package into the cache, unless it is there already, and prints
# its .dsc file.
download_juce()
{
    local dsc="$CACHE_ROOT/download/juce_$JUCE_WANTED_VERSION.dsc"
    [ -f "$dsc" ] || dsc=$(ls "$CACHE_ROOT"/download/juce_*.dsc 2>/dev/null | head -n 1 || true)
    if [ -n "$dsc" ]; then
        echo "$dsc"
        return
    fi

    local mirror apt_dir src_list
    mirror=$(find_mirror)
    apt_dir="$CACHE_ROOT/apt"
    src_list="$apt_dir/sources.list"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$CACHE_ROOT/download"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" > "$src_list"

    local apt_opts=(-o APT::Sandbox::User=root -o "Dir::Etc::SourceList=$src_list" -o Dir::Etc::SourceParts=/dev/null
                    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    log "reading the trixie source index"
    apt-get "${apt_opts[@]}" -qq update >&2

    local version="$JUCE_WANTED_VERSION"
    if ! apt-cache "${apt_opts[@]}" showsrc juce 2>/dev/null | grep -q "^Version: $version\$"; then
        version=$(apt-cache "${apt_opts[@]}" showsrc juce 2>/dev/null | sed -n 's/^Version: //p' \
                  | grep -E '^8\.0\.' | sort -V | tail -n 1 || true)
        if [ -z "$version" ]; then
            log "the trixie suite offers no JUCE 8.0.x source package"
            exit 1
        fi
        log "juce $JUCE_WANTED_VERSION is gone; using $version"
    fi

    log "downloading juce $version"
    (cd "$CACHE_ROOT/download" && apt-get "${apt_opts[@]}" -qq source --download-only "juce=$version" >&2)
    ls "$CACHE_ROOT"/download/juce_*.dsc | head -n 1
}

fetch_juce()
{
    local checksums
    checksums=$(patch_checksums)
    if [ -f "$JUCE_DIR/.orbelune-juce-version" ] && [ -f "$JUCE_DIR/CMakeLists.txt" ] \
        && [ "$(cat "$PATCH_STAMP" 2>/dev/null)" = "$checksums" ]; then
        return
    fi

    local dsc version
    dsc=$(download_juce)
    version=$(sed -n 's/^Version: //p' "$dsc" | head -n 1)

    # Unpacked and patched beside the final folder, which is replaced only once all went well.
    log "unpacking juce $version"
    rm -rf "$JUCE_DIR.tmp"
    if ! dpkg-source --no-check -x "$dsc" "$JUCE_DIR.tmp" >/dev/null; then
        # A download cut short earlier: fetch the package again, once.
        log "the cached juce source package does not unpack; downloading it again"
        rm -rf "$JUCE_DIR.tmp" "$CACHE_ROOT"/download/juce_*
        dsc=$(download_juce)
        version=$(sed -n 's/^Version: //p' "$dsc" | head -n 1)
        dpkg-source --no-check -x "$dsc" "$JUCE_DIR.tmp" >/dev/null
    fi
    local patch_file
    for patch_file in "$PATCH_DIR"/*.patch; do
        log "applying ${patch_file##*/}"
        if ! patch -p1 --batch --forward --quiet --no-backup-if-mismatch -d "$JUCE_DIR.tmp" < "$patch_file" >&2; then
            log "${patch_file##*/} does not apply to juce $version"
            rm -rf "$JUCE_DIR.tmp"
            exit 1
        fi
    done
    echo "$version" > "$JUCE_DIR.tmp/.orbelune-juce-version"
    echo "$checksums" > "$JUCE_DIR.tmp/${PATCH_STAMP##*/}"
    rm -rf "$JUCE_DIR"
    mv "$JUCE_DIR.tmp" "$JUCE_DIR"
}

log "packages: checking ${#PACKAGES[@]} Debian packages"
install_packages
if [ "${1:-}" = "--packages-only" ]; then
    exit 0
fi
log "JUCE source: $JUCE_DIR"
fetch_juce
echo "$JUCE_DIR"
