#!/bin/sh
# A watcher in one process, a tour in another, on one shared store: the
# watcher prints every change the tour makes, each once, in the order the
# tour's own folder listeners heard them.
#   watch_tour.sh DEMO STORE_TOOL WORK_DIR URL
# DEMO is zel-demo, STORE_TOOL zel-store; WORK_DIR a folder the test may empty; URL the store (a
# SQLite file in WORK_DIR, or a PostgreSQL database). The store is given the
# sample tree first (replacing what it holds).
set -u
demo=$1
store_tool=$2
work=$3
url=$4

fail() {
  echo "watch_tour: $*" >&2
  [ -n "${watcher:-}" ] && kill -KILL "$watcher" 2>/dev/null
  for f in tour.out watch.out watch.err; do
    [ -f "$work/$f" ] && { echo "--- $f:" >&2; cat "$work/$f" >&2; }
  done
  exit 1
}

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
"$demo" --write-sample "$work/sample.json" >/dev/null || fail "cannot write the sample tree"
"$store_tool" import --replace "$work/sample.json" "$url" >/dev/null || fail "cannot import the sample tree into $url"
# The sample file holds password hashes only: the editor, as whom the demo
# logs in, is given its demo password again (on PostgreSQL, the server's
# login role is made with it).
echo editor | "$store_tool" user add "$url" editor --full-name "Erin Editor" >/dev/null \
  || fail "cannot give the editor its password in $url"

"$demo" --watch "$url" >"$work/watch.out" 2>"$work/watch.err" &
watcher=$!
# The watcher is ready once it says so (bounded: a watcher that never starts
# fails the test, it does not hang it).
tries=0
until grep -q '^zel-demo: watching every folder' "$work/watch.out" 2>/dev/null; do
  kill -0 "$watcher" 2>/dev/null || fail "the watcher ended before it watched"
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || fail "the watcher did not start"
  sleep 0.1
done

"$demo" --store "$url" >"$work/tour.out" 2>&1 || fail "the tour failed"
grep -q 'All 11 steps got the answers they expected\.' "$work/tour.out" || fail "the tour did not get its answers"

# What the tour's listeners heard: "kind moniker", in order.
sed -n 's/^ *~~ event in "[^"]*": child \(added\|removed\|updated\): \([^ ]*\).*$/\1 \2/p' "$work/tour.out" >"$work/expected"
[ -s "$work/expected" ] || fail "the tour heard no changes"
count=$(wc -l <"$work/expected")
# Waits (bounded) until the watcher has printed as many changes, then ends it.
tries=0
while [ "$(grep -c '^~~ ' "$work/watch.out")" -lt "$count" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || break
  sleep 0.1
done
kill -INT "$watcher"
wait "$watcher"
status=$?
watcher=
[ "$status" -eq 0 ] || fail "the watcher ended with status $status"
tail -n 1 "$work/watch.out" | grep -q '^zel-demo: stopped watching$' || fail "the watcher did not stop in order"
sed -n 's/^~~ \([a-z]*\) \([^ ]*\) in .*$/\1 \2/p' "$work/watch.out" >"$work/heard"
cmp -s "$work/expected" "$work/heard" || {
  echo "--- the tour heard / the watcher heard:" >&2
  diff "$work/expected" "$work/heard" >&2
  fail "the watcher did not hear the tour's changes once each, in order"
}
[ -s "$work/watch.err" ] && fail "the watcher wrote to stderr"
echo "watch_tour: the watcher heard all $count changes of the tour, in order"
