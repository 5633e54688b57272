#!/bin/sh
# Installs a build into a scratch prefix as `cmake --install` does for a person, and checks what the
# desktop finds there: the executables, the launcher, the desktop entry, the metainfo and the icons.
#   install_test.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
id=org.sonvela.Sonvela
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/sonvela bin/sonvela-devsim bin/sonvela-start; do
  [ -f "$prefix/$f" ] && [ -x "$prefix/$f" ] || fail "$f is not an installed executable"
done
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height: big-endian words at bytes 16 and 20.
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "the ${size}x${size} icon is $dims"
done

# Clean: it says nothing (some of its errors do not change its exit code yet).
said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
# The metainfo with the entry it launches, as installed. --no-net: the suite reaches nothing beyond
# the machine (the strict check needs no network).
said=$(appstreamcli validate-tree --strict --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $said"
grep -qx "Exec=sonvela-start" "$entry" || fail "the entry does not start the launcher"
grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon"
grep -qx "Name=Sonvela" "$entry" || fail "the entry's name"

# The launcher runs the installed program (which needs no display for --version) and makes the
# program folder.
home=$scratch/home
mkdir "$home"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" "$prefix/bin/sonvela-start" --version)
[ "$version" = "sonvela 1.3.3" ] || fail "the launcher's program says '$version'"
[ -d "$home/sonvela" ] || fail "the launcher did not make ~/sonvela"

# The folder the program starts in, seen by a stand-in beside a copy of the launcher: started by
# path and, as the menu starts it, by name from PATH; from any current directory.
stand_in=$scratch/stand-in
mkdir "$stand_in"
cp "$prefix/bin/sonvela-start" "$stand_in/"
printf '#!/bin/sh\npwd -P\n' >"$stand_in/sonvela"
chmod +x "$stand_in/sonvela"
rm -r "$home/sonvela"
expected=$(cd "$home" && pwd -P)/sonvela
started=$(cd / && HOME="$home" "$stand_in/sonvela-start")
[ "$started" = "$expected" ] || fail "started by path in '$started'"
started=$(cd "$scratch" && HOME="$home" PATH="$stand_in:$PATH" sonvela-start)
[ "$started" = "$expected" ] || fail "started from PATH in '$started'"
echo "installed and valid: $prefix"
