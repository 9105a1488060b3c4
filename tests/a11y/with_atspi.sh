#!/usr/bin/env bash
# Runs a command as on a desktop with a screen reader: on a private X display, with a private
# session bus whose AT-SPI bus is switched on (as a screen reader does), so that Qt's bridge
# sends the accessibility events it would send to Orca.
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$dir/display")" QT_QPA_PLATFORM=xcb LUMINACLE3_ATSPI=1
# Setting the flag starts the AT-SPI bus (the session bus activates it).
dbus-run-session -- bash -c '
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true > /dev/null
  "$@"' with_atspi "$@" 2> >(grep -v "fd limit" >&2)
