#!/usr/bin/env bash
# Starts Debian's Apache for the browser test: the site at /, a WebDAV share
# at /dav/ (basic authentication, the user "pupil" with the password "test",
# only for this test server) and the site again at /class/ with a site.json
# naming /dav/class/ as its storage; FOLDER/peer/ at /peer/ (the benchmark
# puts a page of its own there). Everything lives in FOLDER: the
# configuration, the share, the lock database, the logs and the pid file.
# Listens on 127.0.0.1:PORT only.
#
#   scripts/web-server.sh start FOLDER PORT SITE
#   scripts/web-server.sh stop FOLDER
set -euo pipefail
modules=/usr/lib/apache2/modules

case "${1:-}" in
  start)
    folder=$2 port=$3 site=$(cd "$4" && pwd)
    mkdir -p "$folder/share/class" "$folder/logs" "$folder/lock" "$folder/class" "$folder/peer"
    # The class page: the site's files beside its own site.json.
    # A site.json of the site is not linked, and the one there is removed
    # first: writing through a link would replace the site's own.
    for f in "$site"/*; do
      [ "$(basename "$f")" = site.json ] || ln -sfn "$f" "$folder/class/"
    done
    rm -f "$folder/class/site.json"
    echo '{"storage": "../dav/class/"}' >"$folder/class/site.json"
    htpasswd -cbB "$folder/htpasswd" pupil test 2>/dev/null
    user_lines=""
    if [ "$(id -u)" -eq 0 ]; then
      # Started as root, Apache's workers run as www-data: they own the share.
      user_lines=$'User www-data\nGroup www-data'
      chown -R www-data:www-data "$folder/share" "$folder/lock"
    fi
    cat >"$folder/httpd.conf" <<EOF
ServerRoot "$folder"
ServerName 127.0.0.1
Listen 127.0.0.1:$port
PidFile "$folder/httpd.pid"
ErrorLog "$folder/logs/error.log"
LogLevel warn
$user_lines
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule alias_module $modules/mod_alias.so
LoadModule mime_module $modules/mod_mime.so
LoadModule dir_module $modules/mod_dir.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
TypesConfig /etc/mime.types
AddType application/wasm .wasm
AddType application/manifest+json .webmanifest
AddType application/javascript .js .mjs
DirectoryIndex index.html
DavLockDB "$folder/lock/davlock"
DocumentRoot "$site"
<Directory "/">
  Options FollowSymLinks
  AllowOverride None
  Require all denied
</Directory>
<Directory "$site">
  Require all granted
</Directory>
<Directory "$folder/class">
  Require all granted
</Directory>
<Directory "$folder/share">
  Require all granted
</Directory>
<Directory "$folder/peer">
  Require all granted
</Directory>
Alias /class/ "$folder/class/"
Alias /peer/ "$folder/peer/"
Alias /dav/ "$folder/share/"
<Location /dav/>
  Dav On
  AuthType Basic
  AuthName "Parta class"
  AuthBasicProvider file
  AuthUserFile "$folder/htpasswd"
  Require valid-user
</Location>
EOF
    apache2 -f "$folder/httpd.conf" -k start
    for _ in $(seq 50); do
      python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
        2>/dev/null && exit 0
      sleep 0.1
    done
    echo "web-server: Apache did not start (see $folder/logs/error.log)" >&2
    exit 1
    ;;
  stop)
    folder=$2
    [ -f "$folder/httpd.pid" ] || exit 0
    apache2 -f "$folder/httpd.conf" -k stop
    # Stopped only once its pid file is gone: a new start may take the port.
    for _ in $(seq 50); do
      [ -f "$folder/httpd.pid" ] || exit 0
      sleep 0.1
    done
    ;;
  *)
    echo "usage: scripts/web-server.sh start FOLDER PORT SITE | stop FOLDER" >&2
    exit 2
    ;;
esac
