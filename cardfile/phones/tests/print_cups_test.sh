#!/usr/bin/env bash
# The phone list printed through CUPS to paper, here a PDF: a cupsd of its own
# (configuration, spool and logs in a temporary folder, listening on
# 127.0.0.1 only, on a free port) with one queue on CUPS's file device whose
# driver takes PDF, so the queue's output file is the page as printed. The
# phone list runs headless with PARTA_PRINTER='|lp -h 127.0.0.1:PORT -d NAME',
# lists its records to the printer, and the PDF must hold the Cyrillic names;
# the job in the queue bears the lesson's title.
# Needs root (cupsd runs its filters as another user) and cupsd, lp and
# pdftotext (Debian: cups, cups-client, poppler-utils); skipped without them.
# Usage: print_cups_test.sh PHONES_BINARY SAMPLE_DIR
set -euo pipefail
phones=$(realpath "$1")
sample=$(realpath "$2")
skip() {
  echo "print-cups: skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "cupsd needs root"
for tool in /usr/sbin/cupsd lp lpadmin lpstat pdftotext; do
  command -v "$tool" >/dev/null || skip "$tool is missing (apt-get install cups cups-client poppler-utils)"
done

work=$(mktemp -d)
chmod 755 "$work"
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "print-cups: FAILED: $*" >&2
  for log in "$work"/log/error_log; do [ -f "$log" ] && tail -n 30 "$log" >&2; done
  exit 1
}

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,out}
# The filters run as lp and write the output file.
chown lp "$work/out"
chmod 1777 "$work/spool/tmp"
cat >"$work/etc/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
ServerName 127.0.0.1
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
# The jobs' control files written at once, for the title check.
DirtyCleanInterval 0
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order allow,deny
    Allow from 127.0.0.1
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
FileDevice Yes
User lp
Group lp
SystemGroup root
EOF
# A printer that takes PDF as it is: the filters turn the text into a PDF,
# and the file device writes it out.
cat >"$work/pdf.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PARTAPDF.PPD"
*Manufacturer: "Parta"
*Product: "(Parta test PDF)"
*ModelName: "Parta test PDF"
*ShortNickName: "Parta test PDF"
*NickName: "Parta test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
EOF

/usr/sbin/cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
server=127.0.0.1:$port
for _ in $(seq 100); do
  lpstat -h "$server" -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd did not start"
  sleep 0.1
done
lpstat -h "$server" -r | grep -q "is running" || fail "cupsd does not answer on $server"

pdf=$work/out/phones.pdf
lpadmin -h "$server" -p parta-pdf -E -v "file://$pdf" -P "$work/pdf.ppd" 2>"$work/lpadmin.err" ||
  fail "lpadmin: $(cat "$work/lpadmin.err")"

# A copy of the sample files: Список, Принтер, in order of codes; then Выход.
mkdir "$work/C"
cp "$sample"/CUSPR.* "$work/C/"
printf '%s\n' 'Right Right Enter Right Enter Enter poll:100 Right Enter' >"$work/keys"
code=0
(cd "$work" && PARTA_BACKEND=headless PARTA_DRIVES="C=$work/C" PARTA_KEYS="$work/keys" \
  PARTA_PRINTER="|lp -h $server -d parta-pdf" timeout 60 "$phones" >"$work/phones.out") || code=$?
[ "$code" -eq 0 ] || fail "phones ended with $code: $(cat "$work/phones.out")"
grep -q "request id is parta-pdf-" "$work/phones.out" || fail "lp took no job: $(cat "$work/phones.out")"
# The job's attributes (its control file in the spool) name it for the lesson,
# never "(stdin)".
grep -aq "Телефонный справочник" "$work"/spool/c* || fail "the job is not titled with the lesson"

for _ in $(seq 300); do
  [ -z "$(lpstat -h "$server" -o parta-pdf)" ] && [ -s "$pdf" ] && break
  sleep 0.1
done
[ -s "$pdf" ] || fail "no PDF came out"
[ "$(head -c 5 "$pdf")" = "%PDF-" ] || fail "the output is no PDF"
text=$(python3 "$(dirname "$0")/pdf_text.py" "$pdf")
for name in "Иванов Иван" "Петрова Мария" "Смирнов Алексей" "222-33-44"; do
  grep -q "$name" <<<"$text" || fail "the PDF does not show \"$name\"; it holds:
$text"
done
echo "print-cups: the phone list reached the PDF printer with its Cyrillic names"
