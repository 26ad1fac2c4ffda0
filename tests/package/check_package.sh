#!/usr/bin/env bash
# check_package.sh <build dir> <version> <screenshot dir>
# Builds the Debian package into a temporary folder, unpacks it there and
# checks the installed form: the files it holds, the desktop entry and the
# AppStream file, tarvela-cli filling a new user's data folder and leaving an
# edited catalogue alone at the next run, and the program opening its main
# window on such a folder.
set -euo pipefail
build=$1 version=$2 shots=$3
source "$(dirname "$0")/../support/xvfb.sh"
make_work
fail() {
  echo "FAIL: $*"
  exit 1
}

# --- the package ---------------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb=$work/out/tarvela_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"), only: $(ls "$work/out")"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = xdg-utils ] || fail "xdg-utils is not recommended"

root=$work/root
dpkg -x "$deb" "$root"
id=example.velmora.Tarvela
share=$root/usr/share
for f in usr/bin/tarvela usr/bin/tarvela-cli \
  usr/share/tarvela/sprav/ingred.dat usr/share/tarvela/sprav/bluda.dat \
  usr/share/tarvela/sprav/portions.json usr/share/tarvela/sprav/measures.json \
  usr/share/tarvela/help.rtf \
  usr/share/man/man1/tarvela-cli.1.gz usr/share/man/man1/tarvela.1.gz \
  usr/share/doc/tarvela/copyright usr/share/doc/tarvela/changelog.Debian.gz \
  usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$root/$f" ] || fail "the package lacks $f"
done
[ -x "$root/usr/bin/tarvela" ] && [ -x "$root/usr/bin/tarvela-cli" ] || fail "a program is not executable"
[ -d "$share/tarvela/usr" ] && [ -z "$(ls -A "$share/tarvela/usr")" ] ||
  fail "the starting data lacks an empty usr/"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ $(file -b "$png") == "PNG image data, $size x $size, "* ]] || fail "icon $size: $(file -b "$png")"
done
zcat "$share/man/man1/tarvela-cli.1.gz" | grep -q '^\.TH TARVELA-CLI 1' || fail "the manual page"
zcat "$share/man/man1/tarvela.1.gz" | grep -q '^\.TH TARVELA 1' || fail "the program's manual page"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$share/doc/tarvela/copyright" || fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3+' "$share/doc/tarvela/copyright" || fail "the copyright file names no GPL-3+"
zcat "$share/doc/tarvela/changelog.Debian.gz" | head -n1 | grep -q "^tarvela ($version-1) " ||
  fail "changelog.Debian.gz does not start at $version-1"
# Built with the hardening Debian builds with: a bound, read-only relocation
# table and the checked string functions.
for prog in tarvela tarvela-cli; do
  headers=$(readelf -lW "$root/usr/bin/$prog") dynamic=$(readelf -dW "$root/usr/bin/$prog")
  [[ $headers == *GNU_RELRO* ]] || fail "$prog has no RELRO"
  [[ $dynamic == *BIND_NOW* || $dynamic == *"Flags: NOW"* ]] || fail "$prog is not bound at start"
  symbols=$(readelf -W --dyn-syms "$root/usr/bin/$prog")
  [[ $symbols =~ __[a-z]+printf_chk|__mem[a-z]+_chk|__str[a-z]+_chk ]] ||
    fail "$prog calls no checked function (_FORTIFY_SOURCE)"
  [[ $symbols == *__stack_chk_fail* ]] || fail "$prog has no stack protector"
done
# Lintian, where it is installed, finds neither an error nor a warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }
else
  echo "lintian is not installed: the package's lintian check is skipped"
fi

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=tarvela' "$desktop" && grep -qx "Icon=$id" "$desktop" ||
  fail "the desktop entry does not start tarvela with its icon"
grep -q '^Keywords\[ru\]=.*калории' "$desktop" || fail "no Russian keywords"
main_categories=$(grep '^Categories=' "$desktop" | tr ';=' '\n\n' |
  grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
[ "$main_categories" = 1 ] || fail "the desktop entry has $main_categories main categories, not one"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q '<p xml:lang="ru">' "$share/metainfo/$id.metainfo.xml" || fail "no Russian description"

# --- tarvela-cli on a new user's data folder -------------------------------------
cli() { env -u XDG_DATA_HOME HOME="$work/home" "$root/usr/bin/tarvela-cli" "$@"; }
data=$work/home/.local/share/tarvela
cli check >"$work/check.out" 2>&1 || { cat "$work/check.out"; fail "check on the starting data"; }
for f in sprav/ingred.dat sprav/bluda.dat sprav/portions.json sprav/measures.json help.rtf; do
  cmp -s "$share/tarvela/$f" "$data/$f" || fail "$f was not copied into $data"
done
[ -d "$data/usr" ] || fail "no usr/ in $data"
# The user keeps one dish of the catalogue, and no portions: the next run must
# leave both so.
head -n1 "$share/tarvela/sprav/bluda.dat" >"$data/sprav/bluda.dat"
rm "$data/sprav/portions.json"
cp "$data/sprav/bluda.dat" "$work/edited.dat"
cli check >"$work/check.out" 2>&1 || { cat "$work/check.out"; fail "check on the edited data"; }
cmp -s "$work/edited.dat" "$data/sprav/bluda.dat" || fail "the second run replaced the edited catalogue"
[ ! -e "$data/sprav/portions.json" ] || fail "the second run gave the user's dishes the starting portions"
dishes=$(cli export-csv dishes | tail -n +2 | cut -d, -f1 | sort -u | wc -l)
[ "$dishes" = 1 ] || fail "the second run read $dishes dishes, not the one left"
XDG_DATA_HOME=$work/xdg HOME=$work/home "$root/usr/bin/tarvela-cli" check >/dev/null ||
  fail "check with XDG_DATA_HOME"
[ -f "$work/xdg/tarvela/sprav/ingred.dat" ] || fail "XDG_DATA_HOME was not followed"

# --- the program itself ----------------------------------------------------------
mkdir -p "$shots" "$work/gui-home"
mkdir -m 700 "$work/runtime"
fake_xdg_open "$work"
start_xvfb "$work"
env -u QT_QPA_PLATFORM -u XDG_DATA_HOME PATH="$work/bin:$PATH" HOME="$work/gui-home" \
  XDG_RUNTIME_DIR="$work/runtime" "$root/usr/bin/tarvela" >"$work/app.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --name 'Velmora :: "Тарвела"' | head -n1) ||
  { cat "$work/app.log"; fail "the main window did not appear"; }
gui_data=$work/gui-home/.local/share/tarvela
# The loads ran on the new folder (the first one creates the profile file),
# and none of them failed: a failed load leaves an error box captioned with
# the application title.
[ -f "$gui_data/profiles.dat" ] || fail "the program did not start on $gui_data"
cmp -s "$share/tarvela/sprav/ingred.dat" "$gui_data/sprav/ingred.dat" || fail "not filled: $gui_data"
if xdotool search --name '^Velmora "Тарвела"$' >/dev/null; then fail "an error box is open"; fi
sleep 0.5
if command -v import >/dev/null; then import -window root "$shots/package_main_window.png" || true; fi
# "Справочник ингредиентов" is Button1 at (8,56), 169 x 25: the catalogue shows the copied data.
xdotool mousemove --window "$window" 92 68 click 1
timeout 20 xdotool search --sync --name '^Справочник ингредиентов$' >/dev/null ||
  fail "the ingredient catalogue did not open"
sleep 0.5
if command -v import >/dev/null; then import -window root "$shots/package_ingredients.png" || true; fi
kill "$app"
wait "$app" 2>/dev/null || true
app=

# A data folder that cannot be created: one error box naming it, and the
# program ends when it is closed.
: >"$work/not-a-folder"
env -u QT_QPA_PLATFORM -u XDG_DATA_HOME PATH="$work/bin:$PATH" HOME="$work/not-a-folder" \
  XDG_RUNTIME_DIR="$work/runtime" "$root/usr/bin/tarvela" >"$work/app.log" 2>&1 &
app=$!
box=$(timeout 30 xdotool search --sync --name '^Velmora "Тарвела"$' | head -n1) ||
  { cat "$work/app.log"; fail "no error box for a folder that cannot be created"; }
if xdotool search --name 'Velmora :: ' >/dev/null; then fail "the main window opened all the same"; fi
sleep 0.3
if command -v import >/dev/null; then import -window root "$shots/package_no_data_folder.png" || true; fi
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program went on after the error box"
rc=0
wait "$app" || rc=$?
app=
[ "$rc" -ne 0 ] || fail "the program ended with 0 without its data folder"

echo "package $(basename "$deb"): $(dpkg-deb -c "$deb" | wc -l) entries, checked"
