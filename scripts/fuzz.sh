#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each of them.
#   scripts/fuzz.sh                 2000 inputs a target (what .ci/run does)
#   scripts/fuzz.sh --runs N        N inputs a target
#   scripts/fuzz.sh --seconds S     S seconds a target (a long run: 3600), in
#                                   libFuzzer's fork mode over up to 4 cores
#   scripts/fuzz.sh --jobs N ...    the fork mode's N worker processes (1: none)
#   scripts/fuzz.sh ... TARGET...   only the named targets
# New inputs go to build/fuzz/found/TARGET, crashes to build/fuzz/found/ as
# crash-*; the seeds in fuzz/corpus are read, never written. Exits non-zero
# at the first target that finds a crash.
set -euo pipefail

ZT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ZT_ROOT/scripts/deps.sh"
source "$ZT_ROOT/scripts/build.sh"

limit=(-runs=2000)
jobs=""
targets=()
while (($# > 0)); do
    case "$1" in
        --runs) limit=("-runs=${2:?--runs needs a number}"); shift ;;
        --seconds) limit=("-max_total_time=${2:?--seconds needs a number}"); shift
            [[ -n "$jobs" ]] || jobs=$(( $(nproc) < 4 ? $(nproc) : 4 )) ;;
        --jobs) jobs="${2:?--jobs needs a number}"; shift ;;
        -h|--help) sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "scripts/fuzz.sh: unknown option: $1" >&2; exit 2 ;;
        *) targets+=("$1") ;;
    esac
    shift
done
((${#targets[@]} > 0)) || targets=(SaveLoaderFuzz PreferenceOpenFuzz ConsoleScriptFuzz NotifyScheduleFuzz ModelFileFuzz)

zt_ensure_deps ci
zt_configure fuzz "${ZT_WERROR:-}"
zt_build fuzz

# A count of runs is one process's; the fork mode is for timed runs.
fork=()
if [[ -n "$jobs" && "$jobs" -gt 1 && "${limit[0]}" == -max_total_time=* ]]; then
    fork=(-fork="$jobs")
fi

# Allocation and free stacks in a report are cut to their 8 innermost calls
# (the sanitizer keeps 30): recording them at every allocation was a tenth of
# a console input. The stack of the bad access itself stays whole, a crash
# replayed by hand (build/fuzz/fuzz/TARGET FILE) shows every frame, and
# ASAN_OPTIONS given from outside still have the last word.
export ASAN_OPTIONS="malloc_context_size=8${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

found="$ZT_ROOT/build/fuzz/found"
for target in "${targets[@]}"; do
    seeds=("$ZT_ROOT/fuzz/corpus/$target")
    dict=()
    schedule=()
    case "$target" in
        SaveLoaderFuzz)
            seeds+=("$ZT_ROOT/tests/data/json-test-suite/test_parsing")
            dict=(-dict="$ZT_ROOT/fuzz/dict/save.dict") ;;
        # Every console input starts the game, so it meets some 15,000
        # coverage features; libFuzzer's rare-feature schedule looks each one
        # up in its table of rare ones after every input, a third of the run.
        ConsoleScriptFuzz) dict=(-dict="$ZT_ROOT/fuzz/dict/console.dict"); schedule=(-entropic=0) ;;
        NotifyScheduleFuzz) dict=(-dict="$ZT_ROOT/fuzz/dict/schedule.dict") ;;
        PreferenceOpenFuzz) ;;
        ModelFileFuzz) dict=(-dict="$ZT_ROOT/fuzz/dict/gltf.dict") ;;
        *) echo "scripts/fuzz.sh: no such target: $target" >&2; exit 2 ;;
    esac
    mkdir -p "$found/$target"
    echo "zombietown: fuzzing $target (${limit[*]} ${fork[*]})" >&2
    # The game's log lines go to standard output and libFuzzer's progress to
    # standard error: both are kept in a log, and the final figures shown.
    log="$found/$target.log"
    if ! "$ZT_ROOT/build/fuzz/fuzz/$target" "${limit[@]}" "${fork[@]}" "${dict[@]}" "${schedule[@]}" -max_len=65536 -timeout=30 \
        -artifact_prefix="$found/" -print_final_stats=1 "$found/$target" "${seeds[@]}" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "zombietown: $target failed; the whole log is $log" >&2
        exit 1
    fi
    # One process prints its final figures; the fork mode's last progress line has the totals.
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" >&2 ||
        grep -E '^#[0-9]+: ' "$log" | tail -n 1 >&2 || true
done
