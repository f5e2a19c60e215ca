#!/bin/sh
# Puts Tallywick's icons where icon themes look, for this user: a build that is not installed then
# looks in the tray as the installed one does (the panel tints the symbolic icon like its own), and
# the desktop entry finds its icon. Writes these two and nothing else, under $XDG_DATA_HOME
# (default ~/.local/share); a copy that is already the same is left as it is:
#   icons/hicolor/scalable/apps/tallywick.svg
#   icons/hicolor/symbolic/apps/tallywick-symbolic.svg
# Usage: scripts/register-icons.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
# A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
case ${XDG_DATA_HOME:-} in
/*) data=$XDG_DATA_HOME ;;
*)
  if [ -z "${HOME:-}" ]; then
    echo "register-icons: neither XDG_DATA_HOME nor HOME is set" >&2
    exit 1
  fi
  data=$HOME/.local/share
  ;;
esac
theme=$data/icons/hicolor

changed=''
# install_icon SOURCE FOLDER: through a temporary file, so no panel reads half an icon.
install_icon() {
  target=$theme/$2/$(basename "$1")
  if [ -f "$target" ] && cmp -s "$1" "$target"; then
    return 0
  fi
  mkdir -p "$theme/$2"
  cp "$1" "$target.new"
  chmod 644 "$target.new"
  mv -f "$target.new" "$target"
  changed=1
}

install_icon "$root/packaging/tallywick.svg" scalable/apps
install_icon "$root/packaging/tallywick-symbolic.svg" symbolic/apps
# GTK looks at a theme's folder again when its time changes, not at each icon folder.
if [ -n "$changed" ]; then
  touch "$theme"
fi
