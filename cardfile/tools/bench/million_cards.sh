#!/usr/bin/env bash
# A phone list of N cards (1,000,000 by default) made by cardcsv import into
# an empty folder, then checked by cardcheck, started by the phone list, which
# opens the files and finds a card by its code, and exported again. Prints one
# line per step and the files' sizes:
#   ROW <step> cards=<N> seconds=<s>
#   FILES data=<bytes> codes=<bytes> names=<bytes>
# Usage: million_cards.sh BIN_DIR [N]   (BIN_DIR holds cardcsv, cardcheck and
# phones). The folder is made under TMPDIR (or /tmp) and removed at the end.
# Exit code 0: every step did what it should; 1: one did not; 2: bad arguments.
set -u
bin=${1:-}
n=${2:-1000000}
if [ -z "$bin" ] || ! [[ "$n" =~ ^[0-9]+$ ]] || [ "$n" -lt 1 ] || [ "$n" -gt 14776336 ]; then
  echo "usage: million_cards.sh BIN_DIR [N]   (N: 1..14776336, 62^4 codes)" >&2
  exit 2
fi
for tool in cardcsv cardcheck phones; do
  [ -x "$bin/$tool" ] || { echo "million_cards: no $bin/$tool" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/million-cards.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
fail() { echo "million_cards: $*" >&2; exit 1; }
now() { date +%s.%N; }
row() { awk -v s="$1" -v n="$n" -v a="$2" -v b="$3" 'BEGIN { printf "ROW %s cards=%d seconds=%.2f\n", s, n, b - a }'; }

# Four-character codes over digits and Latin letters, in ascending order of
# their numbers; surnames spread over the name index.
mkdir "$work/C" "$work/snaps"
awk -v n="$n" 'BEGIN {
  a = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
  printf "Код,Фамилия,Телефон\r\n"
  for (i = 0; i < n; i++) {
    x = i; c = ""
    for (k = 0; k < 4; k++) { c = substr(a, x % 62 + 1, 1) c; x = int(x / 62) }
    printf "%s,Фамилия%d,%d\r\n", c, (i * 7919) % 100003, i
  }
}' > "$work/cards.csv"
# The last card's code and surname, which the phone list must find.
last=$(tail -n 1 "$work/cards.csv" | tr -d '\r')
code=${last%%,*}
rest=${last#*,}
surname=${rest%%,*}

t0=$(now)
out=$("$bin/cardcsv" import phones "$work/C" "$work/cards.csv" 2>&1) || fail "import: $out"
t1=$(now)
[[ "$out" == *"$n records added, 0 lines refused"* ]] || fail "import: $out"
row import "$t0" "$t1"

out=$("$bin/cardcheck" phones "$work/C" 2>&1) || fail "check: $out"
t2=$(now)
row check "$t1" "$t2"

printf 'Right Enter "%s" Enter snap:found\n' "$code" > "$work/keys"
PARTA_BACKEND=headless PARTA_DRIVES="C=$work/C" PARTA_KEYS="$work/keys" \
  PARTA_SNAP_DIR="$work/snaps" "$bin/phones" > /dev/null 2>&1
t3=$(now)
grep -q "$surname" "$work/snaps/found.txt" 2> /dev/null ||
  fail "the phone list did not find $code ($surname)"
row open-and-find "$t2" "$t3"

out=$("$bin/cardcsv" export phones "$work/C" "$work/out.csv" 2>&1) || fail "export: $out"
t4=$(now)
[ "$(wc -l < "$work/out.csv")" -eq $((n + 1)) ] || fail "export: $(wc -l < "$work/out.csv") lines"
row export "$t3" "$t4"

printf 'FILES data=%d codes=%d names=%d\n' "$(stat -c %s "$work/C/CUSPR.DAT")" \
  "$(stat -c %s "$work/C/CUSPR.IXC")" "$(stat -c %s "$work/C/CUSPR.IXN")"
