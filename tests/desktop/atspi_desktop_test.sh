#!/bin/sh
# Runs atspi_desktop_test.py on a session bus of its own: the desktop on a virtual display, read
# through the accessibility bus. Without Xvfb, xdotool, dbus-run-session, the AT-SPI bus or
# Python's pyatspi it is skipped (exit 77); FERROVANE_TEST_REQUIRE_SERVER=1 (CI) makes that a
# failure. Usage: atspi_desktop_test.sh FERROVANE
set -eu
program=$1
here=$(dirname "$0")
missing=""
for tool in Xvfb xdotool xdpyinfo dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing="$missing python3-pyatspi"
if [ -n "$missing" ]; then
    echo "the accessibility test needs:$missing (tools/install-deps.sh installs them)"
    [ "${FERROVANE_TEST_REQUIRE_SERVER:-}" = 1 ] && exit 1
    echo "skipped"
    exit 77
fi
exec dbus-run-session -- /usr/bin/python3 "$here/atspi_desktop_test.py" "$program"
