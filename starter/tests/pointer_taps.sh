#!/usr/bin/env bash
# Taps stand for keys: each case runs the suite headless twice, once with the
# keys and once with the taps that stand for them, and every snapshot of the
# two runs must be the same file.
#   pointer_taps.sh PARTA WORK
set -u
parta=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
: >"$work/none.conf"
failures=0

# run NAME SCRIPT: the suite on a fresh data folder, its snapshots in $work/NAME.
run() {
  mkdir -p "$work/$1"
  printf '%s\n' "$2" >"$work/$1/keys.txt"
  env -u DISPLAY -u WAYLAND_DISPLAY -u PARTA_DRIVES -u PARTA_CLASS -u PARTA_DATA \
    PARTA_SYSTEM_CONFIG=none PARTA_CONFIG="$work/none.conf" XDG_DATA_HOME="$work/$1/xdg" PARTA_BACKEND=headless \
    PARTA_SEED=1 PARTA_CLOCK="2024-09-02 09:00:00" PARTA_PACE=0 \
    PARTA_KEYS="$work/$1/keys.txt" PARTA_SNAP_DIR="$work/$1/snaps" "$parta" 2>/dev/null
  rm -f "$work/$1/snaps/end".*  # where each run stops after its last key differs
}

# same NAME KEYS TAPS
same() {
  run "$1-keys" "$2"
  run "$1-taps" "$3"
  local snaps
  snaps=$(cd "$work/$1-keys/snaps" 2>/dev/null && ls)
  if [ -z "$snaps" ]; then
    echo "FAIL $1: the key run took no snapshot"
    failures=$((failures + 1))
  elif diff -r "$work/$1-keys/snaps" "$work/$1-taps/snaps" >/dev/null; then
    echo "ok   $1"
  else
    echo "FAIL $1: the taps' snapshots differ from the keys' (see $work/$1-*)"
    failures=$((failures + 1))
  fi
}

# The lesson menu: its group list (an item every second row from row 2), the
# lesson list beside it, and the geometry editor's main menu (40 columns, an
# item every second row from row 5).
same menu-list "Down Down snap:moved Up snap:back" "tap:10,6 snap:moved tap:20,4 snap:back"
same menu-start "Down Down Down Down Down Enter snap:painter" "tap:10,12 tap:10,12 snap:painter"
same lesson-list "Down Down Down Enter snap:group Enter snap:hanoi" \
  "tap:10,8 tap:10,8 snap:group tap:50,7 snap:hanoi"
same geometry-menu "Enter snap:menu Down Down snap:saving Enter snap:name" \
  "tap:10,2 snap:menu tap:14,9 snap:saving tap:14,9 snap:name"
# The card file's menu bar under its card: a tap on another item moves the
# choice along the bar, a tap on the chosen one confirms it.
same card-menu-bar "Down Down Enter Enter snap:card Right Right snap:list Enter snap:listed Right snap:back" \
  "tap:10,6 tap:10,6 tap:50,7 snap:card tap:46,22 snap:list tap:46,22 snap:listed tap:31,22 snap:back"
# The painter (320 x 200): its tool column by taps on the items' boxes;
# the cursor goes where the finger is, with the Ctrl moves while they fit;
# a drag with the pen or a shape tool draws as the cursor keys would.
painter="Down Down Down Down Down Enter"
same painter-tools "$painter snap:column Down Down Down snap:box Up Up snap:line" \
  "tap:10,12 tap:10,12 snap:column point:10,60 snap:box point:14,24 snap:line"
same painter-jump "$painter Enter Ctrl+PgDn Ctrl+PgDn Ctrl+PgDn Ctrl+Right $(printf 'PgDn %.0s' {1..7})$(printf 'Right %.0s' {1..19})snap:moved Esc" \
  "tap:10,12 tap:10,12 point:10,6 point:10,6 point:300,180 snap:moved Esc"
same painter-pen "$painter Enter Right Right Right Right Right Enter $(printf 'PgDn %.0s' {1..10})Enter Enter $(printf 'Up %.0s' {1..6})Enter snap:drawn Esc snap:column" \
  "tap:10,12 tap:10,12 point:10,6 point:10,6 drag:159,83,169,93 drag:169,93,169,87 snap:drawn Esc snap:column"
same painter-box "$painter Down Down Down Enter Enter Ctrl+PgDn Enter snap:box Esc" \
  "tap:10,12 tap:10,12 point:10,60 point:10,60 drag:154,83,184,113 snap:box Esc"
# Geometry's "@" (a program "(@)" after F1's "точка"): a tap moves the
# cursor to the tapped pixel of the 640 x 200 screen and picks the point.
geometry_run='Enter Enter "B=" F1 "(@)" Esc Down Down Down Down Enter Right Enter snap:pick'
same geometry-pick "$geometry_run $(printf 'Right %.0s' {1..10})$(printf 'Up %.0s' {1..4})Enter snap:picked" \
  "$geometry_run point:210,80 snap:picked"
# Hanoi's game (320 x 200): a tap on a peg's column band is its key 1-3.
hanoi_game="Down Down Down Enter Enter Right Right Enter snap:game"
same hanoi-pegs "$hanoi_game \"1\" \"3\" snap:slid \"3\" \"2\" snap:moved" \
  "$hanoi_game point:50,100 point:270,100 snap:slid point:300,20 point:160,180 snap:moved"
# Hanoi's menu bar: a tap on another item moves the choice there, on the
# chosen one starts it.
same hanoi-menu "Down Down Down Enter Enter Right Right snap:playing Enter snap:game Esc Right snap:exit Enter snap:menu" \
  "Down Down Down Enter Enter point:200,190 snap:playing point:200,190 snap:game Esc point:280,190 snap:exit point:280,190 snap:menu"
# The plotter's menus (640 x 200): the coordinate systems on the top line,
# the work screen's menu column and its F-key box; the system's name over
# the column and the heading of the top line are Esc.
same plotter-menus "Down Enter Right Right snap:param Left Left snap:cart Enter snap:work Down Down snap:clear Up snap:analysis F1 \"x\" Enter snap:y1 Esc Esc snap:menu" \
  "Down Enter point:400,3 snap:param point:200,3 snap:cart point:200,3 snap:work point:500,30 snap:clear point:500,20 snap:analysis point:350,170 \"x\" Enter snap:y1 point:500,3 point:50,3 snap:menu"
# The plotter's analysis (640 x 200; Y1 = x, the marker at sample 100 on
# the axis, sample k at column 41 + 2k): a tap moves the marker to the
# nearest sample by the fewest steps, past the target and back where that is
# shorter, never past the last sample; a tap on the marker gives nothing.
analysis='Down Enter Enter F1 "x" Enter Down Enter snap:start'
same plotter-steps "$analysis Ctrl+Right Ctrl+Right $(printf 'Right %.0s' {1..5})snap:125 $(printf 'Ctrl+Right %.0s' {1..6})Left snap:184 snap:still Ctrl+Right $(printf 'Right %.0s' {1..6})snap:200 Esc snap:left" \
  "$analysis point:291,87 snap:125 point:409,88 snap:184 point:409,87 snap:still point:441,87 snap:200 Esc snap:left"
# Genetics (320 x 200): the menu bar, and a tap on an offspring of the table
# moves the marker there and takes it as a parent.
genetics="Down Down Down Down Enter Enter snap:lesson"
same genetics-cross "$genetics Right Enter $(printf 'Right %.0s' {1..3})Down Down Enter snap:one Left Left Left Up Up Enter snap:crossed Esc Right snap:exit Enter snap:menu" \
  "$genetics point:130,193 point:130,193 point:156,131 snap:one point:30,45 snap:crossed Esc point:200,193 snap:exit point:200,193 snap:menu"
# Logic (320 x 200): the menu bar, and the table's rows during its walk.
logic="Down Down Down Down Enter Down Enter snap:lesson"
same logic-table "$logic Enter Down Down snap:row Up snap:row1 Esc Right Enter snap:changed Right Enter snap:menu" \
  "$logic point:40,193 point:250,114 snap:row point:220,90 snap:row1 Esc point:120,193 point:120,193 snap:changed point:200,193 point:200,193 snap:menu"
# Matches (320 x 200; every key read empties the type-ahead first): the menu,
# the chosen setting's value, and in the game a tap on a match takes it and
# those right of it. The rest of one tap's keys is one press and stays.
matches="Down Down Down Enter Down Enter snap:lesson"
same matches-game "$matches poll:1 Right snap:16 poll:1 Down poll:1 Down poll:1 Down poll:1 Enter snap:game poll:1 Right poll:1 Right snap:three poll:1 Enter snap:taken" \
  "$matches poll:1 point:150,130 snap:16 poll:1 point:50,164 poll:1 point:50,164 snap:game poll:1 point:201,50 snap:three poll:1 point:201,50 snap:taken"
# Projectile (640 x 200): a tap on another row of the panel chooses it, on
# the chosen one starts it.
projectile="Down Down Down Enter Down Down Enter snap:lesson"
same projectile-panel "$projectile Down Down Down snap:clear Up Up snap:angle Enter snap:thrown Down Down Down snap:exit Enter snap:menu" \
  "$projectile point:500,38 snap:clear point:500,18 snap:angle point:500,18 snap:thrown point:600,47 snap:exit point:600,47 snap:menu"
# Taps on nothing a key stands for: the border, the background, the blank
# row between two items, a graphics screen.
same inert "Down snap:one Down Down Down Down Enter snap:painter Esc snap:still" \
  "tap:3,4 tap:50,0 tap:10,3 tap:10,4 snap:one tap:10,12 tap:10,12 snap:painter tap:10,10 Esc snap:still"

[ "$failures" -eq 0 ]
