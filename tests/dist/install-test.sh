#!/usr/bin/env bash
# The installed game, from a build tree: cmake --install lays out the program,
# its own files, the desktop entry, the icons, the metainfo and the manual
# page; the two validators accept the desktop entry and the metainfo; the
# manual page lists exactly the options of --help; the program links no font
# library; and the installed program, run from another folder with a
# fontconfig that knows no font, draws the same picture as the built one (its
# texts are in its own face). Each step is named on standard error before it
# runs, so a failure or a time-out says where it was.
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
for file in bin/zombietown share/zombietown/data/icons/zombietown.svg share/applications/zombietown.desktop \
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
step "no font library among the program's own"
command -v readelf >/dev/null || fail "readelf is missing (binutils)"
if readelf -d "$game" | grep -E 'NEEDED.*(SDL2_ttf|fontconfig|freetype)' >&2; then
    fail "the program links a font library"
fi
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

step "the installed game's picture, with a fontconfig that knows no font"
mkdir -p installed "$work/fc-cache"
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
    "$work/fc-cache" >"$work/no-fonts.conf"
(cd installed && FONTCONFIG_FILE="$work/no-fonts.conf" "$game" "${shot[@]}" --data-dir data >/dev/null)
cmp -s built/picture.png installed/picture.png || fail "the installed game drew another picture than the built one"

step "passed"
