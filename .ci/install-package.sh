#!/bin/sh
# Installs the package `make package` left here with apt, as a user would, which also installs its
# dependencies, then runs the installed tallywick from /usr/bin without a display.
set -eu
cd "$(dirname "$0")/.."
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
deb=$(ls ./tallywick_*.deb)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$deb"
test "$(command -v tallywick)" = /usr/bin/tallywick
version=$(/usr/bin/tallywick --version)
echo "installed: $version"
/usr/bin/tallywick --help | grep -q '^Usage: tallywick'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Its own XDG tree: nothing of the CI user's is read or written.
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$out" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" \
  XDG_STATE_HOME="$out/state" /usr/bin/tallywick --headline
test "$(command -v tallywick-headline)" = /usr/bin/tallywick-headline
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$out" XDG_CACHE_HOME="$out/cache" /usr/bin/tallywick-headline --json
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$out" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" \
  XDG_STATE_HOME="$out/state" /usr/bin/tallywick --snapshot "$out/panel.png"
test -s "$out/panel.png"
desktop-file-validate /usr/share/applications/tallywick.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.tallywick.Tallywick.metainfo.xml
