#!/usr/bin/env bash
# Starts Debian's lighttpd (mod_webdav) for the browser test as a second
# WebDAV server, laid out as scripts/web-server.sh lays out Apache: the site
# at /, a WebDAV share at /dav/ (basic authentication, the user "pupil" with
# the password "test", only for this test server) and the site again at
# /class/ with a site.json naming /dav/class/ as its storage. Everything
# lives in FOLDER; listens on 127.0.0.1:PORT only.
#
#   scripts/web-server-lighttpd.sh start FOLDER PORT SITE
#   scripts/web-server-lighttpd.sh stop FOLDER
set -euo pipefail

case "${1:-}" in
  start)
    folder=$2 port=$3 site=$(cd "$4" && pwd)
    mkdir -p "$folder/share/class" "$folder/logs" "$folder/lock" "$folder/class"
    for f in "$site"/*; do ln -sf "$f" "$folder/class/"; done
    echo '{"storage": "../dav/class/"}' >"$folder/class/site.json"
    htpasswd -cbB "$folder/htpasswd" pupil test 2>/dev/null
    user_lines=""
    if [ "$(id -u)" -eq 0 ]; then
      # Started as root, lighttpd runs as www-data: it owns the share.
      user_lines=$'server.username = "www-data"\nserver.groupname = "www-data"'
      chown -R www-data:www-data "$folder/share" "$folder/lock" "$folder/logs"
    fi
    cat >"$folder/lighttpd.conf" <<CONF
server.modules = ("mod_alias", "mod_auth", "mod_authn_file", "mod_webdav")
server.document-root = "$site"
server.bind = "127.0.0.1"
server.port = $port
server.pid-file = "$folder/lighttpd.pid"
server.errorlog = "$folder/logs/error.log"
server.follow-symlink = "enable"
$user_lines
index-file.names = ("index.html")
include_shell "/usr/share/lighttpd/create-mime.conf.pl"
alias.url = ("/class/" => "$folder/class/", "/dav/" => "$folder/share/")
\$HTTP["url"] =~ "^/dav/" {
  webdav.activate = "enable"
  webdav.is-readonly = "disable"
  webdav.sqlite-db-name = "$folder/lock/webdav.db"
  auth.backend = "htpasswd"
  auth.backend.htpasswd.userfile = "$folder/htpasswd"
  auth.require = ("" => ("method" => "basic", "realm" => "Parta class", "require" => "valid-user"))
}
CONF
    lighttpd -f "$folder/lighttpd.conf"
    for _ in $(seq 50); do
      python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
        2>/dev/null && exit 0
      sleep 0.1
    done
    echo "web-server-lighttpd: lighttpd did not start (see $folder/logs/error.log)" >&2
    exit 1
    ;;
  stop)
    folder=$2
    [ -f "$folder/lighttpd.pid" ] || exit 0
    kill "$(cat "$folder/lighttpd.pid")" 2>/dev/null || true
    for _ in $(seq 50); do
      [ -f "$folder/lighttpd.pid" ] || exit 0
      sleep 0.1
    done
    ;;
  *)
    echo "usage: scripts/web-server-lighttpd.sh start FOLDER PORT SITE | stop FOLDER" >&2
    exit 2
    ;;
esac
