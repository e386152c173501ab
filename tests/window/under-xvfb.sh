#!/usr/bin/env bash
# Runs a window test program on a virtual X server of its own (xvfb-run), so
# no window opens on the developer's screen. Listing the tests needs no
# display. Without xvfb-run the program runs as it is and its tests skip
# themselves when there is no display to open a window on.
set -euo pipefail
for arg in "$@"; do
    if [[ "$arg" == --gtest_list_tests ]]; then exec "$@"; fi
done
if command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$@"
fi
echo "under-xvfb: xvfb-run not found; the window tests run on \$DISPLAY if there is one" >&2
exec "$@"
