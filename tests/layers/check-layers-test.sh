#!/usr/bin/env bash
# The layer check against a small planted tree, with the real table: a clean
# tree passes; a frontend file that includes app/, an autoplay file that
# includes a game component and a folder the table does not know each fail
# with a line that names the file, the line and what was refused.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-layers.sh"
table="$root/docs/architecture.md"
work="$(mktemp -d "${TMPDIR:-/tmp}/zt-layers.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

plant() {  # plant FILE LINES...
    mkdir -p "$(dirname "$work/src/$1")"
    local file="$work/src/$1"; shift
    printf '%s\n' "$@" >"$file"
}

plant platform/engine/Engine.h '#pragma once' '#include <vector>'
plant app/Console.h '#pragma once' '#include "platform/engine/Engine.h"'
plant combat/LocationDamage.h '#pragma once' '#include "platform/engine/Engine.h"'
plant frontend/Renderer.cpp '#include "frontend/Renderer.h"' '#include "platform/engine/Engine.h"' '#include "Local.h"'
plant frontend/Renderer.h '#pragma once'
"$check" "$work/src" "$table" >"$work/out" 2>/dev/null || fail "a clean tree was refused: $(cat "$work/out")"

cases=(
    "frontend/Window.cpp|#include \"app/Console.h\"|src/frontend/Window.cpp:3: frontend/ may not include app/ (app/Console.h)"
    "autoplay/Bot.cpp|  #  include \"combat/LocationDamage.h\"|src/autoplay/Bot.cpp:3: autoplay/ may not include combat/ (combat/LocationDamage.h)"
    "platform/kit/AI.cpp|#include \"combat/LocationDamage.h\"|src/platform/kit/AI.cpp:3: platform/ may not include combat/ (combat/LocationDamage.h)"
    "combat/Spawn.cpp|#include \"frontend/Renderer.h\"|src/combat/Spawn.cpp:3: combat/ may not include frontend/ (frontend/Renderer.h)"
    "sneaky/Thing.cpp|#include \"platform/engine/Engine.h\"|src/sneaky/Thing.cpp: folder sneaky/ is not in the layer table"
)
for c in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$c"
    plant "$file" '// planted' '#include <string>' "$include"
    if "$check" "$work/src" "$table" >"$work/out" 2>/dev/null; then
        fail "$file with '$include' was let through"
    fi
    grep -qxF "$expected" "$work/out" || fail "expected '$expected', got: $(cat "$work/out")"
    [[ "$(wc -l <"$work/out")" -eq 1 ]] || fail "more than the one line for $file: $(cat "$work/out")"
    rm -f "$work/src/$file"; rmdir "$work/src/sneaky" 2>/dev/null || true
done
echo "the layer check refuses every planted include"
