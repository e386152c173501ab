#!/usr/bin/env bash
# Instructions per settled crowd frame, counted by callgrind over the 200
# frames of crowd_bench's Instructions rows (nothing else is counted), for each
# crowd size given (default 4 16 64 128 512). Build the release preset first.
#   bench/crowd_callgrind.sh [ZOMBIES...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${ZT_CROWD_BENCH:-$root/build/release/bench/crowd_bench}"
[[ -x "$bench" ]] || { echo "crowd_callgrind.sh: no $bench; build the release preset" >&2; exit 2; }
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(4 16 64 128 512)
work="$(mktemp -d "${TMPDIR:-/tmp}/zt-callgrind.XXXXXX")"
trap 'rm -rf "$work"' EXIT
printf '%8s %16s\n' zombies 'instr/frame'
for n in "${sizes[@]}"; do
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/out.$n" \
        "$bench" --benchmark_filter="BM_SettledCrowdInstructions/$n/" >/dev/null 2>"$work/log.$n"
    dump="$(ls "$work"/out."$n".* 2>/dev/null | head -1 || true)"
    [[ -n "$dump" ]] || { echo "crowd_callgrind.sh: no dump for $n zombies (see $work/log.$n)" >&2; exit 1; }
    ir="$(awk '/^summary:/ {print $2}' "$dump")"
    printf '%8s %16.0f\n' "$n" "$(echo "$ir / 200" | bc -l)"
done
