#!/bin/sh
# sh tools/fuzz.sh [SECONDS [JOBS [TARGET...]]]
# Builds the fuzz preset and runs each libFuzzer target of fuzz/ (all by default; a TARGET is a
# folder name of fuzz/corpus) for SECONDS (default 60), at most JOBS at once (default: the number
# of processors), from its seeds in fuzz/corpus/<name>. A run keeps what it finds in
# build/fuzz/runs/<name>/: the new inputs under corpus/, the failing input as crash-*, leak-*,
# timeout-* or oom-*, and its log, whose last status line ("DONE") gives the executions (#N), the
# coverage (cov:) and the features (ft:). A crash, a leak, an input that takes over 25 seconds or
# more than 2 GB fails the run; an input runs in milliseconds, the margin is for a loaded machine.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-$(nproc)}
[ $# -gt 2 ] && shift 2 || set -- $(ls fuzz/corpus)
cmake --preset fuzz
cmake --build --preset fuzz -j"$(nproc)"

export UBSAN_OPTIONS=print_stacktrace=1
printf '%s\n' "$@" | xargs -P "$jobs" -I '{}' sh -c '
    run=build/fuzz/runs/$1
    rm -rf "$run" && mkdir -p "$run/corpus"
    if build/fuzz/fuzz/fuzz_$1 -max_total_time=$2 -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" "fuzz/corpus/$1" \
        >"$run/log" 2>&1; then
        echo "fuzz_$1: $(grep -m1 DONE "$run/log")"
    else
        echo "fuzz_$1 FAILED; the end of $run/log:"
        tail -n 40 "$run/log"
        exit 1
    fi' sh '{}' "$seconds"
