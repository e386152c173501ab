#!/usr/bin/env bash
# Builds the release .deb (cmake --build --preset release --target package),
# checks that it depends on runtime libraries only, installs it with dpkg,
# runs the installed zombietown from a folder outside the source tree
# (--version, and a --screenshot that must equal the release build's own
# picture, captions and all), and removes the package again. Needs root (or
# sudo without a password): .ci/run runs it on the CI machine.
set -euo pipefail

ZT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ZT_ROOT/scripts/deps.sh"
source "$ZT_ROOT/scripts/build.sh"

step() { echo "package-test: $*" >&2; }
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }

if [[ "$(id -u)" == 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    fail "installing the package needs root or sudo without a password"
fi

zt_ensure_deps ci
zt_configure release "${ZT_WERROR:-}"
step "building the release package"
rm -f "$ZT_ROOT"/build/release/zombietown_*.deb
(cd "$ZT_ROOT" && cmake --build --preset release -j "$(zt_jobs)" --target package) >&2
debs=("$ZT_ROOT"/build/release/zombietown_*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} == 1 ]] || fail "expected one zombietown_*.deb in build/release, found: ${debs[*]}"
deb="${debs[0]}"
step "$(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
step "Depends: $depends"
[[ -n "$depends" ]] || fail "the package names no Depends"
if grep -qE '(-dev|cmake|ninja|g\+\+|clang|gtest|benchmark|xvfb)\b' <<<"$depends"; then
    fail "the package depends on build or test packages: $depends"
fi

if dpkg-query -W -f='${Status}\n' zombietown 2>/dev/null | grep -qx 'install ok installed'; then
    fail "a zombietown package is installed already; remove it first (dpkg -r zombietown)"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/zt-package.XXXXXX")"
cleanup() {
    "${as_root[@]}" dpkg -r zombietown >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
step "dpkg -i"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >&2

cd "$work"
game="$(command -v zombietown || true)"
[[ "$game" == /usr/bin/zombietown ]] || fail "zombietown on PATH is '$game', not the package's /usr/bin/zombietown"
step "zombietown --version"
version="$(zombietown --version)"
expected="zombietown $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ZT_ROOT/build/release/CMakeCache.txt")"
[[ "$version" == "$expected" ]] || fail "--version says '$version', the build is '$expected'"

step "zombietown --screenshot, from $work"
shot=(--screenshot picture.png --scene MainMenu --seed 1 --size 640x360)
mkdir installed built
(cd installed && zombietown "${shot[@]}" --data-dir data >/dev/null)
(cd built && "$ZT_ROOT/build/release/src/zombietown" "${shot[@]}" --data-dir data >/dev/null)
cmp -s installed/picture.png built/picture.png || fail "the installed game drew another picture than the release build"

step "dpkg -r"
"${as_root[@]}" dpkg -r zombietown >&2
[[ ! -e /usr/bin/zombietown && ! -e /usr/share/zombietown ]] || fail "dpkg -r left the game's files behind"
step "passed"
