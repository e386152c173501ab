#!/usr/bin/env bash
# Installs the Debian packages that zombietown needs, and only those that are
# missing. There are three sets, each adding to the one before:
#   play   build and run the game (./play)
#   test   build and run every test (./test): the test libraries, clang, a
#          virtual X server for the window tests, the desktop-file validators
#   ci     what .ci/run adds: the fuzzing runtime, the benchmarks of the
#          release build and what makes its .deb
# Called by ./play, ./test and the CI scripts; may also be sourced, which
# defines the sets and zt_ensure_deps without running.
#
#   scripts/deps.sh [SET]          install what SET (default: test) misses
#                                  (quiet when nothing is)
#   scripts/deps.sh --list [SET]   print SET's packages, one a line
#
# Every message goes to standard error: ./play's standard output belongs to
# the game. ZT_SKIP_DEPS=1 skips the check (for machines without dpkg that
# have the libraries some other way).

ZT_DEPS_PLAY=(
    # toolchain
    cmake ninja-build g++ pkg-config
    # libraries the game links
    nlohmann-json3-dev libssl-dev libsqlite3-dev libcli11-dev libbullet-dev
    # glTF models in mods (a single header; its code is compiled into the game)
    libtinygltf-dev
    # the window front end: window, sound, pictures, OpenGL and EGL headers,
    # and Mesa's drivers for a machine without a vendor's
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
    libopengl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
)
ZT_DEPS_TEST=(
    clang libgtest-dev libgmock-dev
    # a display for the window tests, which press keys and buttons through the
    # X server, and its fonts (SDL draws a message box's text with them)
    xvfb xauth xfonts-base libx11-dev libxtst-dev
    # the install test checks the desktop entry and the metainfo
    desktop-file-utils appstream
)
ZT_DEPS_CI=(
    # libFuzzer
    clang-14 libclang-rt-14-dev
    # the release build's benchmarks, and the .deb's Depends (dpkg-shlibdeps)
    libbenchmark-dev dpkg-dev
)

# zt_deps_of SET: the packages of SET and the sets before it, one a line.
zt_deps_of() {
    case "$1" in
        play) printf '%s\n' "${ZT_DEPS_PLAY[@]}" ;;
        test) zt_deps_of play; printf '%s\n' "${ZT_DEPS_TEST[@]}" ;;
        ci) zt_deps_of test; printf '%s\n' "${ZT_DEPS_CI[@]}" ;;
        *) echo "zombietown: no package set $1 (play, test or ci)" >&2; return 2 ;;
    esac
}

# zt_missing_packages SET: the packages of SET that dpkg does not report installed.
zt_missing_packages() {
    local pkg status
    local -a wanted
    mapfile -t wanted < <(zt_deps_of "$1")
    for pkg in "${wanted[@]}"; do
        # A package removed but not purged still has a status ("deinstall ok
        # config-files"), so only "install ok installed" counts.
        status=$(dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null || true)
        if ! grep -qx 'install ok installed' <<<"$status"; then
            printf '%s\n' "$pkg"
        fi
    done
}

# zt_ensure_deps SET: installs what SET misses (play, test or ci).
zt_ensure_deps() {
    local set="${1:?zt_ensure_deps needs a set: play, test or ci}"
    zt_deps_of "$set" >/dev/null || return 2
    if [[ "${ZT_SKIP_DEPS:-}" == 1 ]]; then
        return 0
    fi
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "zombietown: cannot check the build's packages: dpkg-query not found (not a Debian system?)." >&2
        echo "zombietown: install the equivalents of: $(zt_deps_of "$set" | tr '\n' ' ')" >&2
        echo "zombietown: then run again with ZT_SKIP_DEPS=1." >&2
        return 1
    fi

    local missing
    mapfile -t missing < <(zt_missing_packages "$set")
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

    mapfile -t missing < <(zt_missing_packages "$set")
    if ((${#missing[@]} != 0)); then
        echo "zombietown: still missing after installing: ${missing[*]}" >&2
        return 1
    fi
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    case "${1:-}" in
        ""|play|test|ci) zt_ensure_deps "${1:-test}" ;;
        --list) zt_deps_of "${2:-test}" ;;
        -h|--help) echo "usage: scripts/deps.sh [--list] [play|test|ci]" >&2 ;;
        *) echo "usage: scripts/deps.sh [--list] [play|test|ci]" >&2; exit 2 ;;
    esac
fi
