#!/bin/sh
# Brings translations/*.ts in step with the texts in src/ (lupdate); with --check, changes nothing
# and fails when a catalogue is out of step (CI runs that).
# English is the source language: its catalogue holds only plural forms.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Qt 6's own: Debian's plain `lupdate` may be Qt 5's through qtchooser.
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate6 || command -v lupdate)
check=false
[ "${1:-}" = --check ] && check=true

work="$root/translations"
if $check; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$root"/translations/*.ts "$work"/
fi
cd "$root"
for catalogue in "$work"/tallywick_*.ts; do
  case "$catalogue" in
    */tallywick_en.ts) only=-pluralonly ;;
    *) only= ;;
  esac
  "$lupdate" -silent -locations none -no-obsolete -no-ui-lines $only src -ts "$catalogue"
done
if $check; then
  if ! diff -ru "$root/translations" "$work" -x CMakeLists.txt; then
    echo "translations/ is out of step with src/: run scripts/update-translations.sh" >&2
    exit 1
  fi
fi
