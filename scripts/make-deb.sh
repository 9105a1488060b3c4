#!/usr/bin/env bash
# Builds the Debian package luminacle3_<version>-1_amd64.deb and its debug symbols,
# luminacle3-dbgsym_<version>-1_amd64.ddeb: a hardened release build with debug information, for
# /usr with the program in /usr/games. Prints the package's path.
# Usage: scripts/make-deb.sh [build-folder]   (default: build-deb)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-deb}
mkdir -p "$build"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DLUMINACLE3_TESTS=OFF > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j6 > "$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }
rm -f "$build"/luminacle3*.deb "$build"/luminacle3*.ddeb
(cd "$build" && cpack -G DEB > cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }


# The debug symbols, found by the program's build ID, in a package of their own.
version=$(dpkg-deb -f "$build"/luminacle3_*.deb Version)
arch=$(dpkg-deb -f "$build"/luminacle3_*.deb Architecture)
id=$(readelf -n "$build/luminacle3" | sed -n 's/.*Build ID: *//p')
tree="$build/dbgsym"
rm -rf "$tree"
mkdir -p "$tree/DEBIAN" "$tree/usr/lib/debug/.build-id/${id:0:2}" "$tree/usr/share/doc"
install -m 0644 "$build/luminacle3.debug" "$tree/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
ln -s luminacle3 "$tree/usr/share/doc/luminacle3-dbgsym"
(cd "$tree" && find usr -type f -exec md5sum {} + > DEBIAN/md5sums)
cat > "$tree/DEBIAN/control" <<END
Package: luminacle3-dbgsym
Source: luminacle3
Version: $version
Auto-Built-Package: debug-symbols
Architecture: $arch
Maintainer: $(dpkg-deb -f "$build"/luminacle3_*.deb Maintainer)
Installed-Size: $(du -sk "$tree/usr" | cut -f1)
Depends: luminacle3 (= $version)
Section: debug
Priority: optional
Description: debug symbols for luminacle3
Build-Ids: $id
END
dpkg-deb --root-owner-group --build "$tree" "$build/luminacle3-dbgsym_${version}_${arch}.ddeb" > /dev/null
ls "$build"/luminacle3_*.deb
