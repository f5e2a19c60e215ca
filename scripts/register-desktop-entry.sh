#!/bin/sh
# Makes the build tree's tallywick the handler of tallywick: links for this user, so the web
# sign-in's callback reaches a Tallywick started with `make run`. Writes
# $XDG_DATA_HOME/applications/tallywick-dev.desktop and sets it as the default for
# x-scheme-handler/tallywick. Does nothing where xdg-mime is missing.
# Usage: scripts/register-desktop-entry.sh [path/to/tallywick]   (default: build/bin/tallywick)
set -eu

command -v xdg-mime >/dev/null 2>&1 || exit 0

root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/bin/tallywick}
case $binary in
/*) ;;
*) binary=$(pwd)/$binary ;;
esac
if [ ! -x "$binary" ]; then
  echo "register-desktop-entry: no executable at $binary; build first" >&2
  exit 1
fi

# One Exec argument: quoted, with ", `, $ and \ escaped, then every backslash doubled (the
# string-level escape of desktop entries), and % doubled.
exec_argument() {
  printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"
}

applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
entry=$applications/tallywick-dev.desktop
text=$(cat <<END
[Desktop Entry]
Type=Application
Name=Tallywick (build tree)
Comment=Your newest Instagram post's numbers in the tray
Exec=$(exec_argument "$binary") %u
Icon=tallywick
Terminal=false
NoDisplay=true
MimeType=x-scheme-handler/tallywick;
END
)

if [ -f "$entry" ] && [ "$(cat "$entry")" = "$text" ] \
  && [ "$(xdg-mime query default x-scheme-handler/tallywick 2>/dev/null)" = "tallywick-dev.desktop" ]; then
  exit 0
fi

mkdir -p "$applications"
printf '%s\n' "$text" >"$entry"
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$applications" 2>/dev/null || true
fi
xdg-mime default tallywick-dev.desktop x-scheme-handler/tallywick
