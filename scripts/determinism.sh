#!/usr/bin/env bash
# Plays one level script with the same seed in several builds of the game and
# checks that their console transcripts are identical, byte for byte: a build
# that rounds, orders or draws random numbers differently shows here as a
# difference at the first line it changes.
#   scripts/determinism.sh                  default, release, asan and clang
#   scripts/determinism.sh PRESET...        only these builds (at least two)
# Builds whatever preset is missing (the game only, not the tests). Each run
# gets a fresh data folder of the same name, so even the lines that name it
# agree.
set -euo pipefail

ZT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ZT_ROOT/scripts/deps.sh"
source "$ZT_ROOT/scripts/build.sh"

presets=("$@")
((${#presets[@]} > 0)) || presets=(default release asan clang)
if ((${#presets[@]} < 2)); then
    echo "scripts/determinism.sh: name at least two builds to compare" >&2
    exit 2
fi

script="$ZT_ROOT/tests/data/determinism/level5.txt"
seed=20261224
work="$(mktemp -d "${TMPDIR:-/tmp}/zt-determinism.XXXXXX")"
trap 'rm -rf "$work"' EXIT

zt_ensure_deps ci
for preset in "${presets[@]}"; do
    zt_configure "$preset" "${ZT_WERROR:-}"
    (cd "$ZT_ROOT" && cmake --build --preset "$preset" -j "$(zt_jobs)" --target zombietown) >&2
done

status=0
first=""
for preset in "${presets[@]}"; do
    rm -rf "$work/data"
    out="$work/$preset.txt"
    if ! ASAN_OPTIONS=detect_leaks=1 "$ZT_ROOT/build/$preset/src/zombietown" --headless --seed "$seed" \
            --data-dir "$work/data" --script "$script" >"$out" 2>"$work/$preset.err"; then
        echo "determinism: the $preset build failed to play the script:" >&2
        tail -n 20 "$work/$preset.err" >&2
        exit 1
    fi
    if ! grep -q '^= {' "$out"; then
        echo "determinism: the $preset build printed no state" >&2
        exit 1
    fi
    digest="$(grep '^= {' "$out" | sha256sum | cut -c1-16)"
    printf 'determinism: %-8s %4d lines, state digest %s\n' "$preset" "$(wc -l <"$out")" "$digest" >&2
    if [[ -z "$first" ]]; then
        first="$preset"
    elif ! cmp -s "$work/$first.txt" "$out"; then
        echo "determinism: the $preset build differs from the $first build:" >&2
        diff "$work/$first.txt" "$out" | head -n 20 >&2 || true
        status=1
    fi
done
exit "$status"
