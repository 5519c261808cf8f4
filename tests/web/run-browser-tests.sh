#!/bin/sh
# The browser tests of ferrovane-web: installs the npm packages of package-lock.json (npm ci)
# and runs them with node's test runner in Debian's chromium. Without chromium or npm they are
# skipped (exit 77), unless FERROVANE_TEST_REQUIRE_SERVER is set, as in CI.
set -eu
cd "$(dirname "$0")"
for program in chromium node npm pdftotext unzip; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "$program is not installed"
        [ -n "${FERROVANE_TEST_REQUIRE_SERVER:-}" ] && exit 1
        exit 77
    fi
done
npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=1 browser.test.mjs
