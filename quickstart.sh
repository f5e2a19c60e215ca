#!/bin/sh
# The README's two commands on a machine that has nothing yet, not even make:
#   sh quickstart.sh run    installs what is missing, builds, and starts Tallywick (`make run`)
#   sh quickstart.sh test   installs what is missing, builds, and runs every test (`make test`)
# Debian's minimal installs have bash and apt but no make and no sudo; this installs make (as root,
# or through sudo where it exists), then hands over to the Makefile, which installs the rest.
set -eu
cd "$(dirname "$0")"

case "${1:-}" in
  run | test) ;;
  *) echo "usage: sh quickstart.sh run|test" >&2; exit 2 ;;
esac

if ! command -v make >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=""
  elif command -v sudo >/dev/null 2>&1; then
    as_root=sudo
  else
    echo "make is missing, and installing it needs root: run this as root, or install sudo first" >&2
    exit 1
  fi
  echo "Installing make"
  export DEBIAN_FRONTEND=noninteractive
  # A fresh system may have no package lists yet: update only when the install fails without.
  if ! $as_root apt-get install -y --no-install-recommends make; then
    $as_root apt-get update
    $as_root apt-get install -y --no-install-recommends make
  fi
fi

exec make "$1"
