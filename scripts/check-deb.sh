#!/usr/bin/env bash
# Builds the Debian package (scripts/make-deb.sh) and checks it as Debian would: lintian
# --pedantic on the package and its debug symbols, and desktop-file-validate and appstreamcli
# validate on the desktop entry and metainfo it installs. Fails on any error or warning.
# Usage: scripts/check-deb.sh [build-folder]   (default: build-deb)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-deb}
deb=$("$here/make-deb.sh" "$build")
ddeb=$(ls "$build"/luminacle3-dbgsym_*.ddeb)
status=0
echo "lintian --pedantic $(basename "$deb") $(basename "$ddeb")"
if ! out=$(lintian --pedantic --display-info --fail-on error,warning "$deb" "$ddeb" 2>&1); then
  echo "lintian: errors or warnings"
  status=1
fi
grep -v 'running with root privileges' <<< "$out" || true
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
for f in "$tree"/usr/share/applications/*.desktop; do
  echo "desktop-file-validate ${f#"$tree"}"
  desktop-file-validate "$f" || status=1
done
for f in "$tree"/usr/share/metainfo/*.xml; do
  echo "appstreamcli validate ${f#"$tree"}"
  appstreamcli validate --no-net --pedantic "$f" || status=1
done
# What the package promises beyond lintian: the program where a Debian game's goes, and what
# the game reads at run time without dpkg-shlibdeps seeing it.
[ -x "$tree/usr/games/luminacle3" ] || { echo "no /usr/games/luminacle3"; status=1; }
for dep in fonts-ipafont-gothic fonts-ipafont-mincho; do
  dpkg-deb -f "$deb" Depends | grep -qw "$dep" || { echo "does not depend on $dep"; status=1; }
done
dpkg-deb -f "$deb" Recommends Depends | grep -qw libsdl2-2.0-0 || { echo "does not name libsdl2-2.0-0"; status=1; }
[ $status -eq 0 ] && echo "the package is clean"
exit $status
