#!/usr/bin/env bash
# A class share set up by `parta class init`, used by three Unix accounts: a
# teacher and two pupils, each in the class's group, each with umask 022 as
# a Debian login gives. The pupils start the suite and write, the teacher
# hands out and collects, root hands out too; nobody is locked out of a
# folder, every file keeps the class's group, and no pupil's folder holds a
# file of root's. The accounts and the group are made and removed here;
# without root the test is skipped (exit code 77).
#   class_share_test.sh PARTA
set -u
# Never the machine's settings file: root's own runs below included.
export PARTA_SYSTEM_CONFIG=none
parta=$1
if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null || ! command -v runuser >/dev/null; then
  echo "needs root, useradd and runuser: skipped"
  exit 77
fi

tag="pt$$"
group="${tag}class"
teacher="${tag}t" pupil1="${tag}a" pupil2="${tag}b"
work=$(mktemp -d /tmp/parta-share-test-XXXXXX)
chmod 755 "$work"
cleanup() {
  for u in "$teacher" "$pupil1" "$pupil2"; do userdel "$u" 2>/dev/null; done
  groupdel "$group" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
groupadd "$group"
for u in "$teacher" "$pupil1" "$pupil2"; do
  useradd --no-create-home --user-group --groups "$group" --shell /bin/sh "$u"
done

share="$work/share" dest="$work/teacher/collected"
mkdir "$work/teacher"
chown "$teacher" "$work/teacher"
printf 'Анна\nБорис\n' >"$work/class.txt"
# A picture of the painter: its header and the rows.
python3 -c 'import sys; sys.stdout.buffer.write(bytes([19,1,186,0]) + bytes(187*69))' \
  >"$work/STAR.GRE"
chmod 644 "$work/class.txt" "$work/STAR.GRE"
printf 'Enter Esc Esc\n' >"$work/anna.keys"
printf 'Down Enter Esc Esc\n' >"$work/boris.keys"
chmod 644 "$work"/*.keys
fail=0
say() {
  echo "$*"
  fail=1
}

# as USER COMMAND...: the command as that user, with a login's umask and
# this test's settings only.
as() {
  local user=$1
  shift
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$work" PARTA_SYSTEM_CONFIG=none PARTA_CONFIG=/dev/null \
    PARTA_CLASS="$work/class.txt" PARTA_DATA="$share" PARTA_BACKEND=headless \
    sh -c 'umask 022; exec "$@"' sh "$@"
}

# The teacher runs init with sudo: the share becomes theirs and the group's.
SUDO_UID=$(id -u "$teacher") "$parta" class init "$share" --group "$group" >"$work/init.out" 2>&1 ||
  say "class init: $(cat "$work/init.out")"

as "$pupil1" env PARTA_KEYS="$work/anna.keys" "$parta" >/dev/null 2>"$work/anna.err" ||
  say "Анна's first start: $(cat "$work/anna.err")"
drive_of() { echo "$(dirname "$(grep -l "^$1\$" "$share"/pupils/*/pupil.txt)")/C"; }
as "$pupil1" sh -c "echo mine >'$(drive_of Анна)/PAINTER/MINE.GRE'" ||
  say "Анна cannot write into her drive"

# Борис has not started: the teacher's hand-out lays out his drive.
as "$teacher" "$parta" class hand-out "$work/STAR.GRE" painter >"$work/hand.out" 2>&1 ||
  say "the teacher's hand-out: $(cat "$work/hand.out")"
grep -q "выдан ученикам: 2 из 2" "$work/hand.out" || say "hand-out says: $(cat "$work/hand.out")"

as "$pupil2" env PARTA_KEYS="$work/boris.keys" "$parta" >/dev/null 2>"$work/boris.err" ||
  say "Борис's first start on the teacher's lay-out: $(cat "$work/boris.err")"
boris_drive=$(drive_of Борис)
as "$pupil2" sh -c "echo drawn >'$boris_drive/PAINTER/STAR.GRE' && echo own >'$boris_drive/PAINTER/OWN.GRE'" ||
  say "Борис cannot change the handed-out picture or add his own"

# Root's hand-out of a second file: still nothing of root's in a pupil's folder.
cp "$work/STAR.GRE" "$work/SUN.GRE"
env PARTA_SYSTEM_CONFIG=none PARTA_CONFIG=/dev/null PARTA_CLASS="$work/class.txt" PARTA_DATA="$share" \
  "$parta" class hand-out "$work/SUN.GRE" painter >/dev/null 2>"$work/root.err" ||
  say "root's hand-out: $(cat "$work/root.err")"

as "$teacher" "$parta" class collect "$dest" >"$work/collect.out" 2>&1 ||
  say "the teacher's collect: $(cat "$work/collect.out")"
[ -f "$dest/Анна/painter/MINE.GRE" ] && [ -f "$dest/Борис/painter/STAR.GRE" ] &&
  [ -f "$dest/Борис/painter/OWN.GRE" ] || say "collected: $(cd "$dest" && find . | sort)"

as "$teacher" "$parta" class list >"$work/list.out" 2>&1 || say "class list: $(cat "$work/list.out")"
if grep -q "не может пользоваться" "$work/list.out"; then say "class list finds: $(cat "$work/list.out")"; fi

wrong_group=$(find "$share" ! -group "$group")
[ -z "$wrong_group" ] || say "not of the class's group: $wrong_group"
roots=$(find "$share/pupils" -mindepth 1 -user root)
[ -z "$roots" ] || say "root's in the pupils' folders: $roots"
# (parta.lock is opened for writing by its own pupil's suite only.)
locked=$(find "$share" -type d ! -perm -2070 -o -type f ! -name parta.lock ! -perm -0060)
[ -z "$locked" ] || say "not writable by the class: $(ls -ld $locked)"
for u in "$pupil1" "$pupil2" "$teacher"; do
  as "$u" sh -c "find '$share/pupils' -type d ! -writable" | grep -q . &&
    say "$u cannot write into: $(as "$u" sh -c "find '$share/pupils' -type d ! -writable")"
done
exit $fail
