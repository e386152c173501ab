#!/usr/bin/env bash
# Instructions per frame of the settled arenas (4, 16, 64 and 128 zombies),
# counted by callgrind over the measured frames only: the walk-in before them
# runs uninstrumented. Exact where the timings move with the machine's load.
#   bench/instructions.sh                 200 frames an arena, every arena
#   bench/instructions.sh --frames N      N frames an arena
#   bench/instructions.sh ... ARG...      only these zombie counts (4 16 64 128)
#   bench/instructions.sh --keep DIR      keep callgrind's files in DIR
# Builds nothing: it runs build/release/bench/arena_bench (the release preset).
set -euo pipefail

ZT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="$ZT_ROOT/build/release/bench/arena_bench"
frames=200
keep=""
counts=()
while (($# > 0)); do
    case "$1" in
        --frames) frames="${2:?--frames needs a number}"; shift ;;
        --keep) keep="${2:?--keep needs a folder}"; shift ;;
        -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "bench/instructions.sh: unknown option: $1" >&2; exit 2 ;;
        *) counts+=("$1") ;;
    esac
    shift
done
command -v valgrind >/dev/null || { echo "bench/instructions.sh: valgrind is not installed" >&2; exit 1; }
[[ -x "$bench" ]] || { echo "bench/instructions.sh: no $bench; build the release preset first" >&2; exit 1; }

filter="BM_Level20ArenaFrame/"
if ((${#counts[@]} > 0)); then
    filter="BM_Level20ArenaFrame/($(IFS='|'; echo "${counts[*]}"))/"
fi
out="${keep:-$(mktemp -d)}"
mkdir -p "$out"
[[ -n "$keep" ]] || trap 'rm -rf "$out"' EXIT

ZT_ARENA_FRAMES="$frames" valgrind --tool=callgrind --instr-atstart=no \
    --callgrind-out-file="$out/callgrind.out.%p" \
    "$bench" --benchmark_filter="$filter" >"$out/bench.log" 2>"$out/valgrind.log" || {
    tail -n 30 "$out/valgrind.log" >&2
    exit 1
}

# Each arena's measured frames are one dump, named by the benchmark.
printf '%-8s %-7s %s\n' zombies frames instructions/frame
for f in "$out"/callgrind.out.*; do
    desc=$(sed -n 's/^desc: Trigger: Client Request: arena //p' "$f")
    [[ -n "$desc" ]] || continue
    total=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$f" | head -n 1)
    zombies=${desc#zombies=}; zombies=${zombies%% *}
    n=${desc##*frames=}
    printf '%-8s %-7s %s\n' "$zombies" "$n" "$(awk -v t="$total" -v n="$n" 'BEGIN { printf "%.0f", t / n }')"
done | sort -n
