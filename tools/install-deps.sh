#!/bin/sh
# Installs the Debian 12 packages that the build, the tests, the fuzz targets, the Debian package
# and the demo need; with sudo when not root. Does nothing when they are all there.
set -eu
packages="cmake g++ make qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  libsqlite3-dev libpq-dev unixodbc unixodbc-dev odbc-postgresql tdsodbc libgtest-dev googletest libbenchmark-dev
  poppler-utils fonts-liberation2 fonts-dejavu-core postgresql-15 libgl-dev clang-format
  libqpdf-dev qpdf libcups2-dev cups printer-driver-cups-pdf librsvg2-bin
  desktop-file-utils dpkg-dev file lintian systemd libxlsxwriter-dev pkg-config unzip
  clang-15 libfuzzer-15-dev
  libboost1.81-dev
  xvfb x11-utils xdotool dbus dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  chromium chromium-driver
  wrk iproute2 nginx-light openssl"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
