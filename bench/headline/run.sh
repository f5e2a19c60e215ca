#!/bin/sh
# The status bar's command against jq reading the same number, and against `tallywick --headline`:
# whole processes, start-up included, timed by hyperfine.
#   bench/headline/run.sh build/bin/tallywick-headline build/bin/tallywick [runs]
set -eu
headline=$1
app=$2
runs=${3:-300}
for tool in hyperfine jq; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 1; }
done

# A throwaway home: nothing of the user's is read or made.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tallywick-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
export HOME="$tmp/home" XDG_CACHE_HOME="$tmp/cache"
mkdir -p "$HOME" "$XDG_CACHE_HOME/Tallywick"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# 25 posts as the app writes them, updated five minutes ago (seconds since 2001-01-01 UTC).
snapshot="$XDG_CACHE_HOME/Tallywick/snapshot.json"
jq -cn --argjson now "$(( $(date +%s) - 978307200 ))" '{
  username: "studio.koeln", followers: 12873, updated: ($now - 300),
  posts: [range(25) as $i | {
    id: "1790000000000\($i)", caption: "Golden hour over the Rhine, take \($i) #koeln #travel",
    mediaType: (if $i % 2 == 0 then "VIDEO" else "IMAGE" end), timestamp: ($now - 86400 * $i),
    likes: (1200 + 37 * $i), comments: (40 + $i), isTrial: false, reach: (20000 + $i), saves: 120,
    shares: 33, thumbURL: "https://scontent.cdninstagram.com/v/t51/\($i).jpg",
    permalink: "https://www.instagram.com/p/C\($i)xyz/"}
    + (if $i % 2 == 0 then {views: (48213 + $i), skipRate: 0.31} else {} end)]
}' >"$snapshot"

# Both must print an answer: a command that failed early would time well.
[ "$("$headline")" = "$("$app" --headline)" ] || { echo "$0: the two commands differ" >&2; exit 1; }
[ "$("$headline" --json)" = "$("$app" --headline --json)" ] || { echo "$0: --json differs" >&2; exit 1; }

hyperfine -N --warmup 10 --runs "$runs" --export-json "$tmp/runs.json" \
    -n jq "jq -r '.posts[0].views // .posts[0].likes' $snapshot" \
    -n tallywick-headline "$headline" \
    -n "tallywick-headline --json" "$headline --json" \
    -n "tallywick --headline" "$app --headline" \
    -n "tallywick --headline --json" "$app --headline --json" >/dev/null

# Medians, and each against jq's.
jq -r '(.results[] | select(.command == "jq") | .median) as $jq
  | .results[] | "\(.command | . + " " * (28 - length)) median \(.median * 1000 * 100 | round / 100) ms"
    + "  ratio to jq \(.median / $jq * 100 | round / 100)"' "$tmp/runs.json"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
