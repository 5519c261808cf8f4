#!/bin/sh
# The browser tests of ferrovane-web: installs the npm packages of package-lock.json (npm ci)
# and runs them with node's test runner in Debian's chromium. Without chromium or npm they are
# skipped (exit 77), unless FERROVANE_TEST_REQUIRE_SERVER is set, as in CI.
#
# --nginx SITE: the same tests through nginx with the site file SITE in front of the server, as
# installed (TLS with a self-signed certificate made here, the server on loopback), started by
# this user on free high ports with a prefix of its own; as root, nginx runs as nobody.
set -eu
PATH="$PATH:/usr/sbin"
site=""
if [ "${1:-}" = --nginx ]; then
    site=$(realpath "$2")
fi
cd "$(dirname "$0")"
needed="chromium node npm pdftotext unzip"
[ -z "$site" ] || needed="$needed nginx openssl"
for program in $needed; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "$program is not installed"
        [ -n "${FERROVANE_TEST_REQUIRE_SERVER:-}" ] && exit 1
        exit 77
    fi
done
npm ci --no-audit --no-fund --loglevel=error
[ -n "$site" ] || exec node --test --test-concurrency=1 browser.test.mjs

prefix=$(mktemp -d)
trap 'kill "$(cat "$prefix/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$prefix"' EXIT
trap 'exit 1' INT TERM
free_port() {
    node -e "const s = require('net').createServer().listen(0, '127.0.0.1', () => {
        console.log(s.address().port); s.close(); });"
}
web_port=$(free_port)
https_port=$(free_port)
http_port=$(free_port)
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$prefix/site.key" -out "$prefix/site.pem" \
    2>/dev/null
# The site as shipped, on this machine's ports and certificate; IPv6 left out.
sed -e "s|listen 80;|listen 127.0.0.1:$http_port;|" \
    -e "s|listen 443 ssl http2;|listen 127.0.0.1:$https_port ssl http2;|" \
    -e '/listen \[::\]/d' \
    -e "s|ssl_certificate .*;|ssl_certificate $prefix/site.pem;|" \
    -e "s|ssl_certificate_key .*;|ssl_certificate_key $prefix/site.key;|" \
    -e "s|proxy_pass http://127.0.0.1:8080;|proxy_pass http://127.0.0.1:$web_port;|" \
    "$site" >"$prefix/site.conf"
grep -q "127.0.0.1:$https_port ssl" "$prefix/site.conf" &&
    grep -q "proxy_pass http://127.0.0.1:$web_port;" "$prefix/site.conf" ||
    { echo "run-browser-tests: $site no longer has the listen and proxy_pass lines rewritten here" >&2; exit 1; }
cat >"$prefix/nginx.conf" <<EOF
daemon on;
pid $prefix/nginx.pid;
error_log $prefix/error.log warn;
events {}
http {
    access_log off;
    client_body_temp_path $prefix/body;
    proxy_temp_path $prefix/proxy;
    fastcgi_temp_path $prefix/fastcgi;
    uwsgi_temp_path $prefix/uwsgi;
    scgi_temp_path $prefix/scgi;
    include $prefix/site.conf;
}
EOF
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$prefix"
    setpriv --reuid=nobody --regid=nogroup --clear-groups nginx -p "$prefix" -e "$prefix/error.log" \
        -c "$prefix/nginx.conf"
else
    nginx -p "$prefix" -e "$prefix/error.log" -c "$prefix/nginx.conf"
fi
# The plain address sends the browser to TLS.
location=$(node -e "require('http').get('http://127.0.0.1:$http_port/tela/w_con_inativos',
    (r) => { console.log(r.statusCode, r.headers.location); process.exit(0); })")
[ "$location" = "301 https://127.0.0.1/tela/w_con_inativos" ] ||
    { echo "run-browser-tests: the plain address answered $location" >&2; exit 1; }
# The headers and the body size, before the server takes its port.
node proxy-headers.mjs "$web_port" "https://127.0.0.1:$https_port"
status=0
FERROVANE_WEB_LISTEN="127.0.0.1:$web_port" FERROVANE_WEB_BASE="https://127.0.0.1:$https_port" \
    node --test --test-concurrency=1 browser.test.mjs || status=$?
[ "$status" = 0 ] || cat "$prefix/error.log" >&2
exit "$status"
