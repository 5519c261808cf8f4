#!/bin/sh
# Builds the Debian package from the package preset (no tests, no benchmarks), checks it with
# lintian (any tag, down to the pedantic ones, fails unless the package overrides it), installs it
# with apt (as root, or through sudo) and runs the installed programs from their installed paths:
# the demo database and the inactive-holders report to PDF with the package's logo, read back
# with pdftotext and pdfimages.
set -eu
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

cmake --preset package
cmake --build --preset package -j"$(nproc)"
rm -f build/package/ferrovane_*.deb
(cd build/package && cpack -G DEB)
set -- build/package/ferrovane_*.deb
[ "$#" -eq 1 ] && [ -f "$1" ] || { echo "test-package: no single package in build/package" >&2; exit 1; }
lintian --pedantic --fail-on error,warning,info,pedantic "$1" ||
    { echo "test-package: lintian tags $1" >&2; exit 1; }
# --reinstall: this build's package, even when one of the same version is installed.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --reinstall "./$1"

cli=$(command -v ferrovane-cli)
[ "$cli" = /usr/bin/ferrovane-cli ] || { echo "test-package: ferrovane-cli is $cli" >&2; exit 1; }
[ -f /usr/share/applications/ferrovane.desktop ] && [ -f /usr/share/man/man1/ferrovane-cli.1.gz ] &&
    [ -f /usr/share/ferrovane/sql/postgresql/tables.sql ] &&
    [ -f /usr/share/ferrovane/bitmaps/Velmlogo.bmp ] && [ -f /usr/share/ferrovane/bitmaps/logo_estado.bmp ] ||
    { echo "test-package: the package lacks its files" >&2; exit 1; }
/usr/bin/ferrovane --version
/usr/bin/ferrovane-cli --version

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The example units, as a user would enable them (systemd-analyze needs no running systemd).
examples=/usr/share/doc/ferrovane/examples
XDG_RUNTIME_DIR="$work" systemd-analyze --user verify \
    "$examples/ferrovane-report.service" "$examples/ferrovane-report.timer" ||
    { echo "test-package: systemd-analyze refuses the example units" >&2; exit 1; }
(
    cd "$work"
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    /usr/bin/ferrovane-cli demo-db demo.sqlite
    /usr/bin/ferrovane-cli run w_con_inativos --sqlite demo.sqlite --do print-record \
        --pdf-dir out --record run.json
    set -- out/*.pdf
    [ "$#" -eq 1 ] && [ -f "$1" ] || { echo "test-package: the run printed no PDF" >&2; exit 1; }
    pdftotext "$1" - | grep -q 'Consulta Inativos com Responsabilidade' ||
        { echo "test-package: the PDF lacks the report's heading" >&2; exit 1; }
    # The example service's run: no connection options, the connection of a site file.
    mkdir -p site/Ferrovane
    printf '[connection]\nbackend=sqlite\nfile=%s/demo.sqlite\n' "$work" >site/Ferrovane/Ferrovane.conf
    XDG_CONFIG_DIRS="$work/site" /usr/bin/ferrovane-cli run w_con_inativos --do print-record \
        --pdf-dir weekly --record weekly/w_con_inativos.json
    [ -f weekly/d_con_inativos-1.pdf ] ||
        { echo "test-package: the run on the site file's connection printed nothing" >&2; exit 1; }
    # No bitmap folder set: the package's logos print, on the type list and on its forms.
    /usr/bin/ferrovane-cli run w_con_tipo_responsab --sqlite demo.sqlite --today 2024-06-14 \
        --dialog 'w_sel_esp_con_tiporesp_e_datas={"long_arg":[6],"string_arg":["","","","T"],
            "datetime_arg":["2018-01-01","2020-01-01"]}' --message-box 1 \
        --do print-record --do print-report --pdf-dir logos --record logos.json
    ! grep -q 'Imagem n' run.json logos.json ||
        { echo "test-package: a print lacks its logo" >&2; exit 1; }
    set -- logos/*.pdf
    [ "$#" -eq 2 ] || { echo "test-package: the type list printed $# PDFs, not 2" >&2; exit 1; }
    for pdf in "$@"; do
        [ "$(pdfimages -list "$pdf" | tail -n +3 | wc -l)" -gt 0 ] ||
            { echo "test-package: $pdf has no image" >&2; exit 1; }
    done
)
echo "test-package: $(basename "$1") installed and ran"
