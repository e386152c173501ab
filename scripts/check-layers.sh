#!/usr/bin/env bash
# Holds every source folder to the layer table of docs/architecture.md: a file
# in src/FOLDER may include the game's headers only from the folders its row
# names. Prints one line per wrong include (file:line: what was refused) and
# exits 1 when there is any; a folder the table does not list is refused too,
# so a new layer is placed in the table before it gets code.
#   scripts/check-layers.sh [SRC_DIR [TABLE_FILE]]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="${1:-$root/src}"
table="${2:-$root/docs/architecture.md}"

if [[ ! -d "$src" ]]; then echo "check-layers: no source folder $src" >&2; exit 2; fi
if [[ ! -r "$table" ]]; then echo "check-layers: cannot read the layer table in $table" >&2; exit 2; fi

# The rows between the two markers: | `folder` | `a` `b` ... |
declare -A allowed=()
while IFS= read -r row; do
    folder="$(sed -n 's/^| *`\([a-z_]*\)` *|.*/\1/p' <<<"$row")"
    [[ -n "$folder" ]] || continue
    uses="$(cut -d'|' -f3 <<<"$row" | tr -d '`')"
    allowed["$folder"]=" $(echo $uses) "
done < <(sed -n '/<!-- layer table: begin -->/,/<!-- layer table: end -->/p' "$table")

if ((${#allowed[@]} == 0)); then
    echo "check-layers: $table has no layer table between its markers" >&2
    exit 2
fi

status=0
while IFS= read -r -d '' file; do
    rel="${file#"$src"/}"
    folder="${rel%%/*}"
    [[ "$rel" == */* ]] || continue  # files at the top (none today) belong to no layer
    if [[ -z "${allowed[$folder]+set}" ]]; then
        echo "src/$rel: folder $folder/ is not in the layer table"
        status=1
        continue
    fi
    while IFS=: read -r line header; do
        used="${header%%/*}"
        [[ "$header" == */* ]] || continue  # a header beside the file
        [[ -d "$src/$used" ]] || continue   # not one of ours (a library's own folder)
        if [[ "${allowed[$folder]}" != *" $used "* ]]; then
            echo "src/$rel:$line: $folder/ may not include $used/ ($header)"
            status=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ((status == 0)); then echo "check-layers: every include keeps to the layer table" >&2; fi
exit "$status"
