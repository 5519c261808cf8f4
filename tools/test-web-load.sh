#!/bin/sh
# Load on ferrovane-web over the demo database: 200 browsers at once for SECONDS (300 unless
# given), each with its own session on one connection, listing, printing forms and exporting
# (tools/web-load.lua, run by wrk). Fails when an answer was an error or not of the kind asked,
# when a connection is left open on the server once the browsers have gone, when a print or an
# export left a file in the server's temporary folder, or when the server's resident memory
# at its highest in the last fifth of the run (its last minute) is more than 10% above its
# highest in the first fifth. Prints the p50 and p99 latencies and the peak of every fifth.
#
# FERROVANE_WEB and FERROVANE_CLI name the programs; the installed ones unless set.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
browsers=200
web=${FERROVANE_WEB:-/usr/bin/ferrovane-web}
cli=${FERROVANE_CLI:-/usr/bin/ferrovane-cli}
for program in wrk ss "$web" "$cli"; do
    command -v "$program" >/dev/null 2>&1 || { echo "test-web-load: no $program" >&2; exit 1; }
done

work=$(mktemp -d)
pid=""
sampler=""
cleanup() {
    [ -z "$sampler" ] || kill "$sampler" 2>/dev/null || true
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

"$cli" demo-db "$work/demo.sqlite" >/dev/null
mkdir "$work/tmp" "$work/home"
# Its own temporary folder, to find what a print or an export left there; its log apart, to
# show when something failed.
TMPDIR="$work/tmp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    "$web" --sqlite "$work/demo.sqlite" --listen 127.0.0.1:0 --max-sessions "$browsers" \
    >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 300); do
    grep -qs '^ferrovane-web: http://' "$work/out" && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; echo "test-web-load: ferrovane-web ended" >&2; exit 1; }
    sleep 0.1
done
url=$(sed -n 's|^ferrovane-web: \(http://[^/]*\)/$|\1|p' "$work/out")
[ -n "$url" ] || { echo "test-web-load: ferrovane-web did not say where it listens" >&2; exit 1; }
port=${url##*:}

# The server's resident memory every second, "seconds-since-start kB".
(
    start=$(date +%s)
    while kill -0 "$pid" 2>/dev/null; do
        echo "$(($(date +%s) - start)) $(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")"
        sleep 1
    done
) >"$work/rss" &
sampler=$!

wrk --threads "$browsers" --connections "$browsers" --duration "${seconds}s" --timeout 60s \
    --script tools/web-load.lua "$url/" >"$work/wrk" 2>&1 || { cat "$work/wrk" >&2; exit 1; }
kill "$sampler"
sampler=""
sed -n '/^requests /,$p' "$work/wrk"

failed=""
value() { sed -n "s/^$1 //p" "$work/wrk"; }
[ "$(value errors)" = 0 ] || failed="$failed; $(value errors) requests failed (wrk)"
[ "$(value wrong)" = 0 ] || failed="$failed; $(value wrong) answers were not the ones asked for"

# The browsers are gone: the server holds none of their connections.
sleep 2
open=$(ss -Htn state established state close-wait "( sport = :$port )" | wc -l)
[ "$open" = 0 ] || failed="$failed; $open connections still open on the server"
left=$(find "$work/tmp" -type f | wc -l)
[ "$left" = 0 ] || failed="$failed; $left files left in the server's temporary folder"

fifth=$((seconds / 5))
# The highest sample from second $1 to second $2, both included.
peak() { awk -v from="$1" -v to="$2" '$1 >= from && $1 <= to && $2 > top { top = $2 } END { print top }' "$work/rss"; }
for i in 0 1 2 3 4; do
    echo "rss_kb peak $((i * fifth))-$(((i + 1) * fifth))s: $(peak $((i * fifth)) $(((i + 1) * fifth)))"
done
first=$(peak 0 "$fifth")
last=$(peak "$((seconds - fifth))" "$seconds")
[ -n "$first" ] && [ -n "$last" ] || failed="$failed; the memory was not sampled"
[ -z "$failed" ] && [ "$last" -gt $((first + first / 10)) ] &&
    failed="$failed; the memory grew from $first kB to $last kB"

if [ -n "$failed" ]; then
    grep -v ' status=200 ' "$work/log" | tail -20 >&2
    echo "test-web-load: ${failed#; }" >&2
    exit 1
fi
echo "test-web-load: $browsers browsers for ${seconds}s, every answer right"
