#!/bin/sh
# Installs what the build and the tests need (Debian 12), configures with the default preset,
# builds and runs every test. Server tests run when FERROVANE_TEST_PG_* are set (see
# tools/test-postgres.sh); otherwise they are skipped.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
cmake --preset "${FERROVANE_PRESET:-default}"
cmake --build --preset "${FERROVANE_PRESET:-default}" -j"$(nproc)"
ctest --preset "${FERROVANE_PRESET:-default}" -j"$(nproc)"
