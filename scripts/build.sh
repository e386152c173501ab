# Shared by ./play and ./test (sourced, not run): configure and build one
# CMake preset of this repository, every message on standard error.
# Expects ZT_ROOT to be the repository root.

# Parallel jobs for the build and for CTest: the machine's cores, unless
# ZT_JOBS says otherwise.
zt_jobs() {
    if [[ -n "${ZT_JOBS:-}" ]]; then
        printf '%s\n' "$ZT_JOBS"
    else
        nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2
    fi
}

# Reads one entry of a CMake cache (the value after "NAME:TYPE=").
zt_cache_value() {
    local cache="$1" name="$2"
    sed -n "s/^${name}:[A-Z]*=//p" "$cache" 2>/dev/null | head -n 1
}

# zt_configure PRESET [WERROR]
# Configures build/PRESET unless it is already configured for this checkout
# with the requested warning setting; WERROR is ON or OFF, or empty to keep
# whatever the build directory has. Re-running CMake costs little, but a
# skipped run keeps ./play quick; CMake re-runs itself anyway when a
# CMakeLists.txt changes.
zt_configure() {
    local preset="$1" werror="${2:-}"
    local bindir="$ZT_ROOT/build/$preset"
    local cache="$bindir/CMakeCache.txt"
    local -a args=(--preset "$preset")
    if [[ -n "$werror" ]]; then
        args+=("-DZT_WERROR=$werror")
    fi

    if [[ -f "$cache" ]]; then
        local home
        home=$(zt_cache_value "$cache" CMAKE_HOME_DIRECTORY)
        if [[ "$home" != "$ZT_ROOT" ]]; then
            # A build directory copied or moved with the checkout: CMake
            # refuses it, so start its cache afresh.
            args+=(--fresh)
        elif [[ -f "$bindir/build.ninja" && ! "$ZT_ROOT/CMakePresets.json" -nt "$cache" ]] &&
             [[ -z "$werror" || "$(zt_cache_value "$cache" ZT_WERROR)" == "$werror" ]]; then
            return 0
        fi
    fi
    (cd "$ZT_ROOT" && cmake "${args[@]}") >&2
}

# zt_build PRESET
zt_build() {
    local preset="$1"
    (cd "$ZT_ROOT" && cmake --build --preset "$preset" -j "$(zt_jobs)") >&2
}
