#!/bin/sh
# shellcheck disable=SC2317 # the functions run from traps
# A local demo: Tallywick against the fake Graph API's 40-post sample account, in a throwaway XDG
# tree under /tmp with its own session bus and an unlocked gnome-keyring, so the real home and
# keyring are never touched. Runs until Ctrl-C or SIGTERM (or for DEMO_SECONDS seconds), then stops
# fakegraph and the bus and leaves the tree for a look: the diagnostic log, the thumbnails and
# snapshot.json.
# Usage: scripts/demo.sh        environment: DEMO_SECONDS=N, BUILD_DIR (default build)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-build}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
bin=$build/bin
scenario=$root/tools/fakegraph/scenarios/sample-40.json
# The sample scenario takes any token; one that begins with "IG" goes through renewal like a real one.
token=IGAAdemo-token

# Everything after the bus is up runs in this second half, inside dbus-run-session.
if [ "${1:-}" = --inside ]; then
  tree=$2
  exec 2>&3 3>&- # the bus's own chatter stays in bus.log
  echo $$ >"$tree/demo.pid"
  printf '\n' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1

  fakegraph='' tallywick='' stopping=''
  # Runs on every way out: nothing started here outlives the demo.
  cleanup() {
    if [ -n "$tallywick" ]; then
      kill -TERM "$tallywick" 2>/dev/null || true
      wait "$tallywick" 2>/dev/null || true
    fi
    if [ -n "$fakegraph" ]; then
      kill -TERM "$fakegraph" 2>/dev/null || true
      wait "$fakegraph" 2>/dev/null || true
    fi
  }
  trap cleanup EXIT
  trap 'stopping=1; [ -z "$tallywick" ] || kill -TERM "$tallywick" 2>/dev/null || true' INT TERM HUP

  "$bin/fakegraph" --scenario "$scenario" --port 0 >"$tree/fakegraph.out" 2>&1 &
  fakegraph=$!
  port=''
  tries=0
  while [ -z "$port" ]; do
    port=$(sed -n 's|^listening on http://127\.0\.0\.1:\([0-9][0-9]*\)$|\1|p' "$tree/fakegraph.out")
    [ -n "$port" ] && break
    [ -z "$stopping" ] && [ ! -e "$tree/demo.stop" ] || exit 0
    if ! kill -0 "$fakegraph" 2>/dev/null || [ "$tries" -ge 100 ]; then
      echo "demo: fakegraph did not start:" >&2
      cat "$tree/fakegraph.out" >&2
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  echo "demo: fake Graph API on http://127.0.0.1:$port (sample account, 40 posts)"
  export TALLYWICK_INSTAGRAM_GRAPH_URL="http://127.0.0.1:$port/instagram"
  export TALLYWICK_FACEBOOK_GRAPH_URL="http://127.0.0.1:$port/facebook"

  printf '%s' "$token" | QT_QPA_PLATFORM=offscreen "$bin/tallywick" --with-token
  [ -z "$stopping" ] && [ ! -e "$tree/demo.stop" ] || exit 0

  # In the background only so that the traps can run while it does; it still owns the terminal's
  # Ctrl-C, which it handles itself.
  "$bin/tallywick" &
  tallywick=$!
  echo "demo: Tallywick is running (pid $tallywick); Ctrl-C stops it"
  elapsed=0
  status=0
  while kill -0 "$tallywick" 2>/dev/null; do
    if [ -n "${DEMO_SECONDS:-}" ] && [ "$elapsed" -ge "$DEMO_SECONDS" ]; then
      kill -TERM "$tallywick" 2>/dev/null || true
      break
    fi
    sleep 1
    elapsed=$((elapsed + 1))
  done
  wait "$tallywick" || status=$?
  tallywick=''
  exit "$status"
fi

for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "demo: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done
if [ ! -x "$bin/tallywick" ] || [ ! -x "$bin/fakegraph" ]; then
  echo "demo: no tallywick or fakegraph in $bin; build first (make build)" >&2
  exit 1
fi
case ${DEMO_SECONDS:-0} in
'' | *[!0-9]*)
  echo "demo: DEMO_SECONDS must be a whole number of seconds" >&2
  exit 1
  ;;
esac

# A display keeps working with the moved HOME and runtime folder: X finds its cookie through
# XAUTHORITY, Wayland its socket through an absolute WAYLAND_DISPLAY.
if [ -n "${DISPLAY:-}" ] && [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-/nonexistent}/.Xauthority" ]; then
  export XAUTHORITY="$HOME/.Xauthority"
fi
case ${WAYLAND_DISPLAY:-} in
'' | /*) ;;
*) [ -z "${XDG_RUNTIME_DIR:-}" ] || export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ;;
esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi

# Plasma's colour scheme, read only: its XEmbed proxy names no colours, so the tray icon takes
# them from there, as the installed app does.
kdeglobals=${XDG_CONFIG_HOME:-${HOME:-/nonexistent}/.config}/kdeglobals

tree=$(mktemp -d /tmp/tallywick-demo.XXXXXX)
export HOME="$tree/home"
export XDG_CONFIG_HOME="$tree/config" XDG_CACHE_HOME="$tree/cache" XDG_STATE_HOME="$tree/state"
export XDG_DATA_HOME="$tree/data" XDG_RUNTIME_DIR="$tree/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -f "$kdeglobals" ]; then
  cp "$kdeglobals" "$XDG_CONFIG_HOME/kdeglobals"
fi
# Nothing of the caller's own session: the private bus replaces it.
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
echo "demo: throwaway tree at $tree"

# dbus-run-session dies on a signal without stopping what it started, so signals go to the second
# half instead; it then ends, and the bus with it.
stop() {
  : >"$tree/demo.stop" # for a second half that has not written its pid yet
  if [ -s "$tree/demo.pid" ]; then
    kill -TERM "$(cat "$tree/demo.pid")" 2>/dev/null || true
  fi
}
trap stop INT TERM HUP
dbus-run-session -- sh "$0" --inside "$tree" 3>&2 2>"$tree/bus.log" &
session=$!
status=0
while :; do
  status=0
  wait "$session" || status=$?
  kill -0 "$session" 2>/dev/null || break
done
rm -f "$tree/demo.pid" "$tree/demo.stop"

cache=$XDG_CACHE_HOME/Tallywick
log=$XDG_STATE_HOME/Tallywick/Tallywick.log
thumbnails=$(find "$cache" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)
echo
echo "demo: stopped; the tree stays at $tree"
echo "  log:        $log"
if [ -f "$log" ]; then
  grep 'thumbnails ready: ' "$log" | tail -n 1 | sed 's/^/              /'
fi
echo "  thumbnails: $cache ($thumbnails pictures)"
if [ -f "$cache/snapshot.json" ]; then
  echo "  snapshot:   $cache/snapshot.json"
fi
echo "  remove it with: rm -rf $tree"
exit "$status"
