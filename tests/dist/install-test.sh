#!/usr/bin/env bash
# The installed game, from a build tree: cmake --install lays out the program,
# its own files, the desktop entry, the icons, the metainfo and the manual
# page; the two validators accept the desktop entry and the metainfo; the
# manual page lists exactly the options of --help; and the installed program,
# run from another folder with the system's DejaVu fonts hidden, draws the same
# picture as the built one, while a copy with no font anywhere refuses to draw
# (exit 1, one line). Each step is named on standard error before it runs, so
# a failure or a time-out says where it was.
#   install-test.sh BUILD_DIR WORK_DIR
set -euo pipefail

build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
step() { echo "install-test: $*" >&2; }
fail() { echo "install-test: FAILED: $*" >&2; exit 1; }

step "cmake --install $build --prefix $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

step "the layout"
for file in bin/zombietown share/zombietown/data/fonts/DejaVuSans-Bold.ttf share/zombietown/data/fonts/LICENSE \
            share/zombietown/data/icons/zombietown.svg share/applications/zombietown.desktop \
            share/metainfo/zombietown.metainfo.xml share/man/man6/zombietown.6 \
            share/icons/hicolor/scalable/apps/zombietown.svg share/doc/zombietown/LICENSE; do
    [[ -f "$prefix/$file" ]] || fail "$file is not installed"
done
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zombietown.png"
    [[ -f "$icon" ]] || fail "no ${size} px icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ "$w" == "$size" && "$h" == "$size" ]] || fail "the ${size} px icon is ${w}x${h}"
done

step "desktop-file-validate"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/deps.sh test installs it)"
desktop-file-validate "$prefix/share/applications/zombietown.desktop"
step "appstreamcli validate --no-net"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (scripts/deps.sh test installs it)"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/zombietown.metainfo.xml"

game="$prefix/bin/zombietown"
step "the version"
version="$("$game" --version)"
[[ "$version" =~ ^zombietown\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
grep -q "^\.TH ZOMBIETOWN 6 .*\"$version\"" "$prefix/share/man/man6/zombietown.6" || fail "the manual page is not of $version"
grep -q "<release version=\"${version#zombietown }\"" "$prefix/share/metainfo/zombietown.metainfo.xml" ||
    fail "the metainfo has no release entry for $version"

step "the manual page lists the options of --help"
"$game" --help | grep -oE '^ +(-h,)?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort -u >"$work/help-options"
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$prefix/share/man/man6/zombietown.6" | sed 's/\\-/-/g' |
    grep -A1 '^\.TP' | grep -oE -- '--[a-z-]+' | sort -u >"$work/man-options"
[[ -s "$work/help-options" ]] || fail "--help lists no options"
diff -u "$work/help-options" "$work/man-options" >&2 || fail "the manual page and --help list different options (- help, + manual)"

# Pictures are drawn in a folder of their own, away from the source and build trees.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
shot=(--screenshot picture.png --scene MainMenu --seed 1 --size 640x360)

step "the built game's picture of the main menu"
mkdir -p built && (cd built && "$build/src/zombietown" "${shot[@]}" --data-dir data >/dev/null)

step "the installed game's picture, with /usr/share/fonts/truetype/dejavu hidden"
mkdir -p installed
hide='mount -t tmpfs zt-no-fonts /usr/share/fonts/truetype/dejavu && exec "$@"'
hidden=0
for how in "unshare -m" "unshare -rm"; do
    if $how sh -c "$hide" sh true 2>/dev/null; then
        (cd installed && $how sh -c "$hide" sh "$game" "${shot[@]}" --data-dir data >/dev/null)
        hidden=1
        break
    fi
done
if ((hidden == 0)); then
    step "(no mount namespace here: the system fonts stay visible to this run)"
    (cd installed && "$game" "${shot[@]}" --data-dir data >/dev/null)
fi
cmp -s built/picture.png installed/picture.png || fail "the installed game drew another picture than the built one"

step "a copy with no font anywhere: one line on standard error, exit 1"
cp -a "$prefix" "$work/nofont"
rm -r "$work/nofont/share/zombietown/data/fonts"
mkdir -p "$work/fc-cache"
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
    "$work/fc-cache" >"$work/no-fonts.conf"
status=0
FONTCONFIG_FILE="$work/no-fonts.conf" "$work/nofont/bin/zombietown" "${shot[@]}" --data-dir nofont-data \
    >/dev/null 2>"$work/nofont.err" || status=$?
((status == 1)) || fail "exit status $status without a font, not 1"
[[ "$(wc -l <"$work/nofont.err")" == 1 ]] || { cat "$work/nofont.err" >&2; fail "not one line on standard error"; }
grep -q "no font" "$work/nofont.err" || fail "the line does not say the font is missing: $(cat "$work/nofont.err")"
[[ ! -e picture.png ]] || fail "a picture was written without a font"

step "passed"
