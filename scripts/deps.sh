#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running zombietown
# need, and only those that are missing. Called by ./play and ./test; may also
# be sourced, which defines ZT_DEB_PACKAGES and zt_ensure_deps without running.
#
#   scripts/deps.sh          install what is missing (quiet when nothing is)
#   scripts/deps.sh --list   print the package list, one a line
#
# Every message goes to standard error: ./play's standard output belongs to
# the game. ZT_SKIP_DEPS=1 skips the check (for machines without dpkg that
# have the libraries some other way).

ZT_DEB_PACKAGES=(
    # toolchain
    cmake ninja-build g++ clang clang-14 libclang-rt-14-dev pkg-config
    # libraries the game and its tests link
    nlohmann-json3-dev libssl-dev libsqlite3-dev libcli11-dev libbullet-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the window front end: window, fonts, sound, pictures, OpenGL and EGL
    # headers, and the font it draws with
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    libopengl-dev libegl-dev fonts-dejavu-core
    # a display and a software OpenGL for the window and picture tests
    xvfb xauth libgl1-mesa-dri libegl-mesa0
    # the window tests press keys and buttons through the X server
    libx11-dev libxtst-dev
)

# Prints the packages of ZT_DEB_PACKAGES that dpkg does not report installed.
zt_missing_packages() {
    local pkg status
    for pkg in "${ZT_DEB_PACKAGES[@]}"; do
        # A package removed but not purged still has a status ("deinstall ok
        # config-files"), so only "install ok installed" counts.
        status=$(dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null || true)
        if ! grep -qx 'install ok installed' <<<"$status"; then
            printf '%s\n' "$pkg"
        fi
    done
}

zt_ensure_deps() {
    if [[ "${ZT_SKIP_DEPS:-}" == 1 ]]; then
        return 0
    fi
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "zombietown: cannot check the build's packages: dpkg-query not found (not a Debian system?)." >&2
        echo "zombietown: install the equivalents of: ${ZT_DEB_PACKAGES[*]}" >&2
        echo "zombietown: then run again with ZT_SKIP_DEPS=1." >&2
        return 1
    fi

    local missing
    mapfile -t missing < <(zt_missing_packages)
    if ((${#missing[@]} == 0)); then
        return 0
    fi

    local -a apt
    if [[ "$(id -u)" == 0 ]]; then
        apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        apt=(sudo -n env DEBIAN_FRONTEND=noninteractive apt-get)
    else
        echo "zombietown: these Debian packages are missing: ${missing[*]}" >&2
        echo "zombietown: install them as root, for example:" >&2
        echo "    sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
        return 1
    fi

    echo "zombietown: installing missing packages: ${missing[*]}" >&2
    # No standard input (CI has none), no prompts, keep existing config files,
    # and wait for another apt run to finish instead of failing on its lock.
    local -a opts=(-y -q -o DPkg::Lock::Timeout=600
                   -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
    if ! "${apt[@]}" "${opts[@]}" update </dev/null >&2; then
        echo "zombietown: apt-get update failed; cannot install: ${missing[*]}" >&2
        return 1
    fi
    if ! "${apt[@]}" "${opts[@]}" install --no-install-recommends "${missing[@]}" </dev/null >&2; then
        echo "zombietown: apt-get install failed for: ${missing[*]}" >&2
        return 1
    fi

    mapfile -t missing < <(zt_missing_packages)
    if ((${#missing[@]} != 0)); then
        echo "zombietown: still missing after installing: ${missing[*]}" >&2
        return 1
    fi
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    case "${1:-}" in
        "") zt_ensure_deps ;;
        --list) printf '%s\n' "${ZT_DEB_PACKAGES[@]}" ;;
        -h|--help) echo "usage: scripts/deps.sh [--list]" >&2 ;;
        *) echo "usage: scripts/deps.sh [--list]" >&2; exit 2 ;;
    esac
fi
