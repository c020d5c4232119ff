#!/usr/bin/env bash
# Plays the installed program in a private X server, from outside, the way a
# user would: xdotool for the keyboard and the mouse, e2e_probe for reading
# the cards off the screen and for the window manager's close request.
#
#   run_e2e.sh SCENARIO BUILD_DIR PROBE WORK_DIR [INSTALLED]
#
# SCENARIO: play | extras | screen | advisor | accessible | accessible-tutor | keyboard | close-in-shoe-fill |
#           close-in-deal-flicker | close-in-modal-dialog | signals | ledger | kill-at-save | mistakes | training |
#           file-size-limit | beside-1366 | beside-1024 | beside-2x.
# WORK_DIR is emptied and keeps the program folder, the logs and the
# screenshots of the run for whoever wants to look at them. INSTALLED, a
# program folder laid by cmake --install, is copied instead of installing
# again, so that scenarios can run side by side.
set -euo pipefail
# The script's own tools read and type Cyrillic, whatever the caller's locale.
export LC_ALL=C.UTF-8
unset LANGUAGE

scenario=$1
build_dir=$2
probe=$3
work=$4
installed=${5:-}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/home" "$work/run" "$work/bin" "$work/shots"
chmod 700 "$work/run"
app="$work/app"
pin="$app/users.pin"

note() { printf '[%s] %s\n' "$scenario" "$*"; }
fail() {
  printf '[%s] FAILED: %s\n' "$scenario" "$*" >&2
  shot "failure" || true
  exit 1
}

for tool in cmake Xvfb xauth xdotool od cmp stat sqlite3; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# ---- the program folder ------------------------------------------------------
if [[ -n "$installed" ]]; then
  cp -a "$installed" "$app" || fail "the installed program folder $installed could not be copied"
else
  cmake --install "$build_dir" --prefix "$app" > "$work/install.log" \
    || fail "cmake --install failed (is the build complete?), see $work/install.log"
fi
[[ -x "$app/zolvena" && -f "$app/cards/back.bmp" && -f "$app/bjack.txt" && -f "$app/README.md" ]] \
  || fail "the installed folder lacks the program or its files"
[[ -f "$app/zolvena-sound.so" && -f "$app/zolvena-statistics.so" && -x "$app/zolvena-odds" ]] \
  || fail "the installed folder lacks the sound or statistics module, or zolvena-odds"
[[ ! -e "$pin" ]] || fail "a fresh program folder already holds users.pin"

# ---- a private X server --------------------------------------------------------
xvfb_pid=""
app_pid=""
bus_pid=""
launcher_pid=""
cleanup() {
  if [[ -n "${holder_pid:-}" ]]; then kill "$holder_pid" 2>/dev/null || true; fi
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  # The launcher ends its own accessibility bus and registry with it.
  if [[ -n "$launcher_pid" ]]; then kill "$launcher_pid" 2>/dev/null || true; fi
  if [[ -n "$bus_pid" ]]; then kill "$bus_pid" 2>/dev/null || true; fi
  if [[ -n "${wm_pid:-}" ]]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}
trap cleanup EXIT

# A cookie keeps other clients off this server; -displayfd picks a free display.
# -noreset: between a killed program and the next start the server has no
# client, and without it would reset each time, dropping the keys bound; one
# reset some hundreds of times in a row was seen to go away.
export XAUTHORITY="$work/xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: > "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
exec {display_fd}> "$work/display"
# The screen a desktop of the scenario's has: 1024 x 768 unless it says otherwise.
case $scenario in
beside-1366) screen_size=1366x768 ;;
beside-2x) screen_size=2732x1536 ;;
*) screen_size=1024x768 ;;
esac
Xvfb -displayfd "$display_fd" -auth "$XAUTHORITY" -nolisten tcp -noreset -screen 0 "${screen_size}x24" \
  > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start, see $work/xvfb.log"
  sleep 0.1
done
display_number=$(tr -dc '0-9' < "$work/display")
[[ -n "$display_number" ]] || fail "Xvfb named no display"
export DISPLAY=":$display_number"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

# A stand-in for the desktop's document viewer: it only records what it was given.
cat > "$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >> "$work/xdg-open.log"
EOF
chmod +x "$work/bin/xdg-open"

# ---- helpers ---------------------------------------------------------------------
shots=0
shot() {  # shot NAME: the window and what stands over it, into $work/shots
  shots=$((shots + 1))
  [[ -n "${window:-}" ]] && "$probe" shot "$window" "$work/shots/$(printf '%02d' "$shots")-$1.png" 2>/dev/null
}

# poll SECONDS COMMAND...: runs COMMAND every $poll_every seconds until it succeeds.
poll_every=0.1
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep "$poll_every"
  done
}

app_alive() { kill -0 "$app_pid" 2>/dev/null; }
money_in_file() { od -An -t d4 -j 24 -N 4 "$pin" | tr -d ' '; }
stamp() { stat -c '%.9Y' "$pin"; }
saved_since() { [[ "$(stamp)" != "$1" ]]; }
money_is() { [[ -f "$pin" && "$(money_in_file)" == "$1" ]]; }

expect_money() {  # expect_money AMOUNT WHAT
  local found
  found=$(money_in_file)
  [[ "$found" == "$1" ]] || fail "$2: users.pin holds $found, expected $1"
  note "$2: users.pin holds \$$1"
}

# The one window whose title is exactly $1, if it is mapped.
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_gone() { [[ -z "$(find_window "$1")" ]]; }
window_shown() { [[ -n "$(find_window "$1")" ]]; }

# The main window's geometry: client area 626 x 448 under the menu bar.
menu_bar=0
measure_window() {
  local width height
  eval "$(xdotool getwindowgeometry --shell "$window")"
  width=$WIDTH
  height=$HEIGHT
  [[ "$width" == 626 ]] || fail "the window is $width wide, not 626"
  menu_bar=$((height - 448))
  ((menu_bar > 10 && menu_bar < 40)) || fail "the window is $height high: no menu bar over a 448 high client area"
}

focus() { xdotool mousemove --window "$1" 5 5 && xdotool windowfocus --sync "$1"; }
# Clicks at a point of the client area (under the menu bar), or of the menu bar itself.
click_client() { xdotool mousemove --window "$window" "$1" $(($2 + menu_bar)) click 1; }
click_menu_bar() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Points of the menus, relative to the main window; read off screenshots of the open menus.
# An open menu is a window of its own: count the program's mapped windows to
# know when a menu has opened and when it has gone.
mapped_windows() { xdotool search --onlyvisible --class zolvena 2>/dev/null | wc -l; }
at_least_mapped() { (($(mapped_windows) >= $1)); }
at_most_mapped() { (($(mapped_windows) <= $1)); }
menu_base=1
open_menu() {  # open_menu X: the menu-bar entry at X
  menu_base=$(mapped_windows)
  click_menu_bar "$1" 9
  poll 5 at_least_mapped $((menu_base + 1)) || fail "the menu at x=$1 did not open"
  sleep 0.1
}
menu_game() { open_menu 22; }
menu_rules() { open_menu 72; }
menu_item() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool click 1
  poll 5 at_most_mapped "$menu_base" || fail "the menu did not close after a click at ($1, $2)"
}
# The rows of "Игра", from its top under the menu bar; separators make them uneven.
declare -A game_row=([restart]=10 [player]=30 [options]=50 [poker]=72 [blackjack]=92 [top-ten]=114 [quit]=134)
game_item_y() { echo $((menu_bar + game_row[$1])); }

poker_cards() { "$probe" poker "$window" "$app/cards"; }
table_cards() { "$probe" blackjack "$window" "$app/cards"; }
is_five_faces() { [[ "$1" =~ ^([0-9]+\ ){4}[0-9]+$ ]]; }

# Fingerprints of controls, to see when they change: the status line, "Хватит!".
status_line() { "$probe" region "$window" 1 $((menu_bar + 430)) 624 17; }
status_changed() { [[ "$(status_line)" != "$1" ]]; }
stand_button() { "$probe" region "$window" $((1 + 88)) $((menu_bar + 1 + 248)) 73 25; }
stand_button_changed() { [[ "$(stand_button)" != "$1" ]]; }

settled_table=""
table_settles() {
  local first second
  first=$(table_cards); [[ "$first" != none ]] || return 1
  sleep 0.3; second=$(table_cards)
  [[ "$first" == "$second" ]] || return 1
  settled_table=$first
}

# The player file as a new player's one record leaves it: length, Windows-1251
# name, zeros up to the money, the money little-endian.
expect_record() {  # expect_record NAME_BYTES_ESCAPED NAME_LENGTH MONEY WHAT
  local expected="$work/expected.pin" money=$3 i
  {
    printf '%b' "\\x$(printf '%02x' "$2")$1"
    for ((i = $2; i < 23; i++)); do printf '\0'; done
    for i in 0 8 16 24; do printf '%b' "\\x$(printf '%02x' $(((money >> i) & 255)))"; done
  } > "$expected"
  cmp -s "$expected" "$pin" || fail "$4: users.pin is $(od -An -tx1 "$pin" | tr -s ' \n' ' '), expected $(od -An -tx1 "$expected" | tr -s ' \n' ' ')"
  note "$4: users.pin is the one 28-byte record of the player with \$$money"
}

# COUNT records of other players, "player0000" on, each with $5000.
other_players() {
  local i
  for ((i = 0; i < $1; i++)); do printf '\x0aplayer%04d\0\0\0\0\0\0\0\0\0\0\0\0\0\x88\x13\0\0' "$i"; done
}

# The application's error box (titled as the program file) says TEXT, as a
# screen reader reads it; OK closes it. Needs start_accessibility_bus.
expect_error_box() {  # expect_error_box TEXT WHAT
  local box
  poll 10 window_shown zolvena || fail "$2: no error box"
  box=$(find_window zolvena)
  a11y window zolvena > "$work/error-box" 2>&1 || fail "$2: a reader finds no error box: $(cat "$work/error-box")"
  grep -qxF "$1" "$work/error-box" || fail "$2: the error box says $(tr '\n' '|' < "$work/error-box"), not \"$1\""
  saved_window=${window:-}; window=$box; shot "error-box"; window=$saved_window
  focus "$box"
  xdotool key Return
  poll 5 window_gone zolvena || fail "$2: Enter did not close the error box"
  app_alive || fail "$2: the program died closing the error box"
  note "$2: the error box said \"$1\""
}

# ---- the accessibility bus -------------------------------------------------------------
# What a desktop with a screen reader gives a program, and no more: a session
# bus, the accessibility bus launcher on it (which starts the accessibility
# bus; that bus starts the registry when the first reader asks), and the
# launcher's IsEnabled set as a screen reader sets it. Qt sees that and opens
# its bridge; the program is given only the session bus's address.
app_env=()
a11y() { /usr/bin/python3 "$here/a11y_tree.py" "$@"; }
start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  for tool in dbus-daemon dbus-send "$launcher" /usr/bin/python3; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
  done
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null \
    || fail "Python cannot read the accessibility bus (scripts/setup.sh installs gir1.2-atspi-2.0 and python3-gi)"
  exec {bus_fd}> "$work/bus-address"
  dbus-daemon --session --nofork --print-address="$bus_fd" > "$work/dbus.log" 2>&1 &
  bus_pid=$!
  exec {bus_fd}>&-
  poll 10 test -s "$work/bus-address" || fail "the session bus did not start, see $work/dbus.log"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
  "$launcher" --launch-immediately > "$work/at-spi.log" 2>&1 &
  launcher_pid=$!
  enable_accessibility() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
      string:org.a11y.Status string:IsEnabled variant:boolean:true > /dev/null 2>&1
  }
  poll 10 enable_accessibility || fail "the accessibility bus launcher did not come up, see $work/at-spi.log"
  app_env=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
  note "the accessibility bus is up, a screen reader's switch on"
}

on_bus() { a11y poker > /dev/null 2>&1; }

# A listener hears of every name as it changes.
listen() {  # listen OUT: in the background until stop_listening, once it is registered
  listen_out=$1
  a11y listen 120 > "$1" 2> "$1.err" &
  listener_pid=$!
  poll 10 grep -q listening "$1.err" || fail "the reader's listener did not start: $(cat "$1.err")"
}
# Once it has caught up: nothing more heard for a second.
stop_listening() {
  local size=-1
  while [[ "$(stat -c %s "$listen_out")" != "$size" ]]; do
    size=$(stat -c %s "$listen_out")
    sleep 1
  done
  kill "$listener_pid" 2>/dev/null || true
  wait "$listener_pid" 2>/dev/null || true
}
# The last card a reader was told of for each described box, as tokens.
last_heard() {  # last_heard FILE DESCRIPTION...
  local file=$1 description line=""
  shift
  for description in "$@"; do
    line+=" $(awk -F'\t' -v d="$description" '$1 == d { token = $3 } END { print (token == "" ? "-" : token) }' "$file")"
  done
  echo "${line# }"
}

# ---- the tutor ------------------------------------------------------------------------
# costly_hold MONEY: deals, and raises the cards the worst hold changes; the best
# hold in $best_kept and $best_ev, the cards in $dealt_cards.
costly_hold() {
  local kept worst_ev box
  focus "$window"
  deal_poker "$1"
  mapfile -t holds < <(odds_holds $dealt)
  ((${#holds[@]} == 32)) || fail "zolvena-odds gave ${#holds[@]} holds for $dealt"
  read -r best_kept best_ev _ <<< "${holds[0]}"
  read -r kept worst_ev _ <<< "${holds[31]}"
  awk -v b="$best_ev" -v w="$worst_ev" 'BEGIN { exit !((b - w) * 100 >= 0.005) }' \
    || fail "the worst hold of $dealt is worth $worst_ev, the best $best_ev: nothing to ask about"
  read -r -a dealt_cards <<< "$dealt"
  marks="" held_cards=()
  for box in 0 1 2 3 4; do
    if [[ "${kept:box:1}" == 0 ]]; then
      click_client $((80 + 96 * box + 40)) $((296 + 60))
      marks+=" ${dealt_cards[box]}^"
    else
      marks+=" ${dealt_cards[box]}"
      held_cards+=("$box")
    fi
  done
  marks=${marks# }
  marked() { [[ "$(poker_cards)" == "$marks" ]]; }
  poll 5 marked || fail "the clicks left $(poker_cards), expected $marks"
  note "dealt $dealt, the worst hold $kept worth $worst_ev a dollar against $best_ev"
}

# The cards as the mistakes list writes them, "10♠ J♠ …", of cards as zolvena-odds writes them.
card_symbols() {
  local card rank suit symbols=""
  for card in "$@"; do
    rank=${card%?}
    [[ "$rank" == T ]] && rank=10
    case ${card: -1} in c) suit=♣ ;; d) suit=♦ ;; h) suit=♥ ;; s) suit=♠ ;; esac
    symbols+=" $rank$suit"
  done
  echo "${symbols# }"
}
# A card code in the words a reader hears for its box: "дама червей".
card_words() {
  local ranks=(двойка тройка четвёрка пятёрка шестёрка семёрка восьмёрка девятка десятка валет дама король туз)
  local suits=(треф бубен червей пик)
  echo "${ranks[$1 / 10 - 1]} ${suits[$1 % 10 - 1]}"
}
kept_words() {  # the card as what is kept: "оставить валета пик"
  local ranks=(двойку тройку четвёрку пятёрку шестёрку семёрку восьмёрку девятку десятку валета даму короля туза)
  local suits=(треф бубен червей пик)
  echo "${ranks[$1 / 10 - 1]} ${suits[$1 % 10 - 1]}"
}

# "Советник" -> "Разбор ошибок…"; the window in $mistakes.
open_mistakes() {
  focus "$window"
  open_menu 215
  xdotool key --delay 150 Up Return  # round from the top to the last item
  poll 10 window_shown 'Разбор ошибок' || fail "\"Разбор ошибок…\" showed no window titled \"Разбор ошибок\""
  mistakes=$(find_window 'Разбор ошибок')
}

# ---- start and the player's name ---------------------------------------------------
launch_with=()  # a command the program is started through, such as prlimit
start_program() {
  # Nothing of the caller's environment but what a bare session has: no
  # locale at all, so the program must see to its own UTF-8 titles.
  (
    cd "$work"
    exec env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH="$work/bin:$PATH" \
      DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" QT_QPA_PLATFORM=xcb ${app_env[@]+"${app_env[@]}"} \
      LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
      ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
      ${launch_with[@]+"${launch_with[@]}"} "$app/zolvena" > "$work/zolvena.log" 2>&1
  ) &
  app_pid=$!
  note "started the installed program on $DISPLAY"
}

# Types NAME (UTF-8) into the player dialog and presses Enter.
type_player_name() {
  local dialog keys
  poll 15 window_shown 'Выбор игрока' || fail "no player dialog"
  dialog=$(find_window 'Выбор игрока')
  window=$dialog
  keys=$("$probe" bindkeys "$1")
  sleep 0.5  # the program takes in the new key map
  focus "$dialog"
  shot "player-dialog"
  # shellcheck disable=SC2086
  xdotool key --delay 100 $keys
  sleep 0.3
  shot "name-typed"
  xdotool key Return
}

# Types NAME into the player dialog and presses Enter; waits for the caption.
choose_new_player() {
  type_player_name "$1"
  poll 10 window_shown "Zolvena! Player Name: $1" \
    || fail "no window titled \"Zolvena! Player Name: $1\" (titles: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
  window=$(find_window "Zolvena! Player Name: $1")
  measure_window
  focus "$window"
  note "the window names the player $1; menu bar $menu_bar px"
  poll 5 test -f "$pin" || fail "no users.pin after the player was chosen"
}

# ---- the games -----------------------------------------------------------------------
deal_poker() {  # deal_poker MONEY [BET]: Enter deals; returns when the deal is over, the hand in $dealt
  local before=$1 bet=${2:-100} saved hint
  hint=$(status_line)
  saved=$(stamp)
  xdotool key Return
  poll 10 saved_since "$saved" || fail "Enter dealt nothing: the stake was not saved"
  expect_money $((before - bet)) "the poker stake"
  # The status line changes once the flicker is over and the hand waits for the change.
  poll 15 status_changed "$hint" || fail "the deal did not end: the status line still shows its hint"
  dealt=$(poker_cards)
  is_five_faces "$dealt" || fail "the dealt hand is not five faces: $dealt"
  note "dealt: $dealt"
}

switch_to_blackjack() {
  menu_game
  shot "game-menu"
  menu_item 80 "$(game_item_y blackjack)"
  poll 5 deck_shown || fail "the Black Jack table did not come up"
  note "the Black Jack table is shown"
}
deck_shown() { [[ "$("$probe" deck "$window" "$app/cards")" == yes ]]; }

# Panel2's "Игра" and "Хватит!", client coordinates of their centres.
press_blackjack_game() { click_client $((1 + 248 + 36)) $((1 + 248 + 12)); }
press_stand() { click_client $((1 + 88 + 36)) $((1 + 248 + 12)); }

quit_through_menu() {
  menu_game
  menu_item 80 "$(game_item_y quit)"
}

expect_clean_exit() {  # expect_clean_exit SECONDS WHAT
  poll "$1" bash -c "! kill -0 $app_pid 2>/dev/null" || fail "$2: the program still runs after $1 s"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [[ "$status" == 0 ]] || fail "$2: the program exited with status $status (see $work/zolvena.log)"
  note "$2: the program exited with status 0"
}

# The pay row (cm1 .. cm9) of a multiplier.
pay_row() {
  case "$1" in
  1) echo 1 ;; 2) echo 2 ;; 3) echo 3 ;; 4) echo 4 ;; 5) echo 5 ;; 7) echo 6 ;; 20) echo 7 ;; 50) echo 8 ;; 250) echo 9 ;;
  *) fail "no pay row pays x$1" ;;
  esac
}

# ---- the advisor's session ---------------------------------------------------------
# The 32 holds zolvena-odds gives for five dealt cards, best first, one a line:
# the boxes kept as 0s and 1s, the expected payout per unit bet, the cards kept.
odds_holds() {
  "$app/zolvena-odds" poker "$@" | awk '$1 ~ /^[0-9]+$/ && NF == 13 {
    kept = ""; cards = ""
    for (i = 2; i <= 6; i++) kept = kept ($i == "." ? 0 : 1)
    for (i = 7; i <= 11; i++) if ($i != "..") cards = cards " " $i
    print kept, $12 cards }'
}
# The advisor's words for a hold of the five dealt cards, given as zolvena-odds
# writes them: "Поменяй: 2♣ 5♦ 9♥, оставь: J♠ J♥", each in box order.
hold_words() {  # hold_words KEPT CARD1 .. CARD5
  local kept=$1 changed="" held="" card rank suit box=0
  shift
  case $kept in
  00000) echo "Поменяй все"; return ;;
  11111) echo "Ничего не меняй"; return ;;
  esac
  for card in "$@"; do
    rank=${card%?}
    [[ "$rank" == T ]] && rank=10
    case ${card: -1} in c) suit=♣ ;; d) suit=♦ ;; h) suit=♥ ;; s) suit=♠ ;; esac
    if [[ "${kept:box:1}" == 1 ]]; then held+=" $rank$suit"; else changed+=" $rank$suit"; fi
    box=$((box + 1))
  done
  echo "Поменяй:${changed}, оставь:${held}"
}
# The history's expected values are of the net result: the payout's less the bet.
net_ev() { awk -v ev="$1" 'BEGIN { printf "%.10f\n", ev - 1 }'; }
combination_name() {
  case "$1" in
  0) echo "Nothing" ;; 1) echo "Jacks or Better" ;; 2) echo "Two pair" ;; 3) echo "Three of a Kind" ;;
  4) echo "Straight" ;; 5) echo "Flush" ;; 7) echo "Full House" ;; 20) echo "Four of a Kind" ;;
  50) echo "Straight Flush" ;; 250) echo "Royal Flush" ;;
  *) fail "no combination pays x$1" ;;
  esac
}
# "Игра" again until the stake is taken: a click on the button before it comes
# alive after the last game is lost.
press_until_staked() {
  local saved try
  saved=$(stamp)
  for try in 1 2 3 4 5; do
    press_blackjack_game
    poll 2 saved_since "$saved" && return 0
  done
  return 1
}
# The history as sqlite3 reads it against $expected_rows: the columns in
# order, the expected values to a billionth; "value" is any number, "=best"
# and "<best" the chosen value against the best one.
check_history() {
  local db="$app/history.sqlite" rows version mode
  version=$(sqlite3 "$db" 'PRAGMA user_version') || fail "sqlite3 could not read history.sqlite"
  [[ "$version" == 4 ]] || fail "history.sqlite is of version $version"
  mode=$(sqlite3 "$db" 'PRAGMA journal_mode')
  [[ "$mode" == wal ]] || fail "history.sqlite keeps a $mode journal, not a write-ahead log"
  rows="$work/history-rows"
  sqlite3 -separator '|' "$db" "SELECT game, bet, dealt, ifnull(held, ''), ifnull(final_cards, ''), ifnull(actions, ''),
      ifnull(dealer_cards, ''), ifnull(player_cards, ''), result, paid, money_after,
      ifnull(best_ev, 'null'), ifnull(chosen_ev, 'null') FROM hands WHERE player = 'Вася' ORDER BY id" > "$rows" \
    || fail "sqlite3 could not read the hands"
  [[ "$(sqlite3 "$db" 'SELECT count(*) FROM hands')" == 25 ]] || fail "history.sqlite holds other rows than the player's 25"
  awk -F'|' -v expected="$expected_rows" '
    function close_to(a, b) { return a - b < 1e-9 && b - a < 1e-9 }
    function number(a) { return a ~ /^-?[0-9.]+(e-?[0-9]+)?$/ }
    {
      if ((getline line < expected) <= 0) { print "row " NR " was never played: " $0; bad = 1; next }
      n = split(line, want, "|")
      for (i = 1; i <= 11; i++)
        if ($i != want[i]) { print "row " NR ", column " i ": " $i ", expected " want[i]; bad = 1 }
      if (want[12] == "null" || want[12] == "value") {
        if ((want[12] == "null") != ($12 == "null") || (want[12] == "value" && !number($12)))
          { print "row " NR ": best value " $12 ", expected " want[12]; bad = 1 }
      } else if (!number($12) || !close_to($12, want[12])) { print "row " NR ": best value " $12 ", expected " want[12]; bad = 1 }
      if (want[13] == "null") {
        if ($13 != "null") { print "row " NR ": chosen value " $13 ", expected none"; bad = 1 }
      } else if (want[13] == "=best") {
        if (!number($13) || !close_to($13, $12)) { print "row " NR ": chosen value " $13 " is not the best " $12; bad = 1 }
      } else if (want[13] == "<best") {
        if (!number($13) || $13 >= $12 - 1e-12) { print "row " NR ": chosen value " $13 " is not below the best " $12; bad = 1 }
      } else if (!number($13) || !close_to($13, want[13])) { print "row " NR ": chosen value " $13 ", expected " want[13]; bad = 1 }
    }
    END {
      if ((getline line < expected) > 0) { print "the history lacks row " NR + 1 ": " line; bad = 1 }
      exit bad
    }' "$rows" > "$work/history-check.txt" || fail "history.sqlite is not the session played: $(head -5 "$work/history-check.txt" | tr '\n' ';')"
  # Each row's time is UTC in ISO 8601, never going back.
  local times bad_time
  times=$(sqlite3 "$db" 'SELECT played_at FROM hands ORDER BY id')
  bad_time=$(grep -Ev '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?Z$' <<< "$times" || true)
  [[ -z "$bad_time" ]] || fail "history.sqlite: a time not in UTC ISO 8601: $bad_time"
  [[ "$(LC_ALL=C sort <<< "$times")" == "$times" ]] || fail "history.sqlite: the times go back: $(tr '\n' ' ' <<< "$times")"
  [[ "$(sqlite3 "$db" 'SELECT money_after FROM hands ORDER BY id DESC LIMIT 1')" == "$(money_in_file)" ]] \
    || fail "the last row's money is not what users.pin holds"
  note "history.sqlite holds the 25 rows played, each as the screen and zolvena-odds showed it"
}

vasya='\xc2\xe0\xf1\xff'  # "Вася" in Windows-1251
petya='\xcf\xe5\xf2\xff'  # "Петя"

case "$scenario" in
play)
  start_program
  choose_new_player "Вася"
  expect_record "$vasya" 4 5000 "a new player"
  shot "poker-table"

  deal_poker 5000
  shot "poker-dealt"
  # Raise the first, third and fifth cards to change them.
  read -r -a dealt_cards <<< "$dealt"
  for box in 0 2 4; do click_client $((80 + 96 * box + 40)) $((296 + 60)); done
  expected_marks="${dealt_cards[0]}^ ${dealt_cards[1]} ${dealt_cards[2]}^ ${dealt_cards[3]} ${dealt_cards[4]}^"
  marked() { [[ "$(poker_cards)" == "$expected_marks" ]]; }
  poll 5 marked || fail "clicks did not raise cards 1, 3 and 5: $(poker_cards), expected $expected_marks"
  shot "poker-marked"
  focus "$window"
  saved=$(stamp)
  xdotool key Return
  # The draw ends in a save, after the flips and the blink of a paying row.
  poll 20 saved_since "$saved" || fail "Enter drew nothing: no save after the change"
  drawn=$(poker_cards)
  shot "poker-drawn"
  is_five_faces "$drawn" || fail "the drawn hand is not five faces: $drawn"
  read -r -a drawn_cards <<< "$drawn"
  for box in 1 3; do
    [[ "${drawn_cards[box]}" == "${dealt_cards[box]}" ]] || fail "card $((box + 1)) was not marked but changed ($dealt -> $drawn)"
  done
  for box in 0 2 4; do
    [[ " $dealt " != *" ${drawn_cards[box]} "* ]] || fail "card $((box + 1)) was marked but is a dealt card ($dealt -> $drawn)"
  done
  [[ $(tr ' ' '\n' <<< "$drawn" | sort -u | wc -l) == 5 ]] || fail "the drawn hand repeats a card: $drawn"
  multiplier=$("$probe" poker-pay $drawn)
  after_poker=$((4900 + 100 * multiplier))
  note "drawn: $drawn, pays x$multiplier"
  expect_money "$after_poker" "the poker payout"

  switch_to_blackjack
  shot "blackjack-table"
  stand_disabled=$(stand_button)
  saved=$(stamp)
  press_blackjack_game
  poll 10 saved_since "$saved" || fail "\"Игра\" took no stake"
  expect_money $((after_poker - 500)) "the Black Jack stake"
  saved=$(stamp)
  # The first game fills the shoe, then deals. A player's black jack settles by
  # itself; otherwise "Хватит!" comes alive for the first decision.
  stake_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
  poll 30 stake_or_decision || fail "the Black Jack deal did not end (last look: $(table_cards))"
  if saved_since "$saved"; then
    note "settled by itself"
  else
    note "dealt: $(table_cards); standing"
    shot "blackjack-dealt"
    press_stand
    poll 30 saved_since "$saved" || fail "\"Хватит!\" settled nothing"
  fi
  sleep 0.3  # the banner goes once the money is saved
  poll 10 table_settles || fail "the settled table did not come to rest"
  shot "blackjack-settled"
  paid=$("$probe" blackjack-pay 500 "$settled_table") || fail "the table is not a game these rules play: $settled_table"
  final=$((after_poker - 500 + paid))
  note "settled: $settled_table, pays $paid"
  expect_money "$final" "the Black Jack payout"

  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  expect_record "$vasya" 4 "$final" "after the quit"
  # The hand history, read as any other program reads it.
  rows=$(sqlite3 "$app/history.sqlite" "SELECT player || '|' || game || '|' || money_after FROM hands ORDER BY id") \
    || fail "sqlite3 could not read history.sqlite"
  expected_rows=$(printf 'Вася|poker|%s\nВася|blackjack|%s' "$after_poker" "$final")
  [[ "$rows" == "$expected_rows" ]] || fail "history.sqlite holds $(tr '\n' ';' <<< "$rows"), expected $(tr '\n' ';' <<< "$expected_rows")"
  note "history.sqlite holds the hand and the game: $(tr '\n' ';' <<< "$rows")"
  ;;

extras)
  start_program
  choose_new_player "Петя"
  expect_record "$petya" 4 5000 "a new player"

  # Sounds off and on: "Игра" -> "Опции" -> "Звуки".
  # The item's tick is read as a fingerprint of its box: it must flip and flip back.
  open_options() {
    menu_game
    xdotool mousemove --window "$window" 80 "$(game_item_y options)"
    poll 5 at_least_mapped $((menu_base + 2)) || fail "\"Опции\" did not open"
    sleep 0.2
  }
  sounds_tick() { "$probe" region "$window" 168 $((menu_bar + 60)) 24 20; }
  ticks=()
  for state in off on; do
    open_options
    ticks+=("$(sounds_tick)")
    shot "options-before-sounds-$state"
    menu_item 260 $((menu_bar + 70))
    app_alive || fail "the program died switching sounds $state"
    note "sounds $state"
  done
  open_options
  ticks+=("$(sounds_tick)")
  shot "options-after-sounds-on"
  xdotool key Escape Escape
  poll 5 at_most_mapped "$menu_base" || fail "Escape did not close the menus"
  [[ "${ticks[0]}" != "${ticks[1]}" && "${ticks[0]}" == "${ticks[2]}" ]] \
    || fail "\"Звуки\" did not untick and tick again (${ticks[*]})"
  # With sounds on again, a hand that may sound.
  focus "$window"
  deal_poker 5000
  saved=$(stamp)
  xdotool key Return
  poll 20 saved_since "$saved" || fail "Enter drew nothing"
  app_alive || fail "the program died playing a hand"

  # The rules documents, through the stand-in viewer.
  menu_rules
  shot "rules-menu"
  menu_item 100 $((menu_bar + 12))
  poll 5 test -s "$work/xdg-open.log" || fail "\"Правила\" -> \"Black Jack\" opened no viewer"
  menu_rules
  menu_item 100 $((menu_bar + 34))
  poll 5 bash -c "[[ \$(wc -l < '$work/xdg-open.log') -ge 2 ]]" || fail "\"Правила\" -> \"VideoPoker\" opened no viewer"
  for document in bjack.txt vpoker.txt; do
    grep -qxF -e "file://$app/$document" -e "$app/$document" "$work/xdg-open.log" \
      || fail "the viewer was not given the installed $document: $(tr '\n' '|' < "$work/xdg-open.log")"
  done
  note "the viewer was given $(tr '\n' ' ' < "$work/xdg-open.log")"

  # The About box, closed with Enter.
  click_menu_bar 143 9
  poll 5 window_shown 'About Zolvena!' || fail "\"О программе\" showed no box titled \"About Zolvena!\""
  about=$(find_window 'About Zolvena!')
  focus "$about"
  saved_window=$window; window=$about; shot "about-box"; window=$saved_window
  xdotool key Return
  poll 5 window_gone 'About Zolvena!' || fail "Enter did not close the About box"
  app_alive || fail "the program died closing the About box"
  note "the About box was shown and closed"

  money=$(money_in_file)
  "$probe" close "$window"
  expect_clean_exit 10 "WM_DELETE_WINDOW"
  expect_record "$petya" 4 "$money" "after the close"
  ;;

screen)
  start_program
  choose_new_player "Вася"
  # Poker: hands kept whole until one pays; the paying row's name must blink on
  # the screen itself, every phase of it, not only in the window's memory.
  money=5000
  blinked=""
  for hand in $(seq 45); do
    focus "$window"
    deal_poker "$money"
    multiplier=$("$probe" poker-pay $dealt)
    saved=$(stamp)
    if ((multiplier == 0)); then
      xdotool key Return
      poll 20 saved_since "$saved" || fail "Enter drew nothing"
      money=$((money - 100))
      continue
    fi
    row=$(pay_row "$multiplier")
    "$probe" blink "$window" "$row" 2.6 > "$work/blink.txt" &
    sampler=$!
    sleep 0.3
    xdotool key Return
    wait "$sampler" || fail "the blink could not be watched"
    blinked=$(cat "$work/blink.txt")
    money=$((money - 100 + 100 * multiplier))
    poll 5 money_is "$money" || fail "the paying hand $dealt did not pay x$multiplier"
    break
  done
  [[ -n "$blinked" ]] || fail "no hand of 45 paid"
  note "hand $hand, $dealt, pays x$multiplier; row $row on the screen: $blinked"
  shown_runs=$(grep -o 'shown' <<< "$blinked" | wc -l)
  hidden_runs=$(grep -o 'hidden' <<< "$blinked" | wc -l)
  ((shown_runs >= 4 && hidden_runs >= 3)) \
    || fail "the row's name did not alternate on the screen: $blinked"
  [[ "$blinked" == shown* && "$blinked" =~ shown\ [0-9]+$ ]] || fail "the row's name did not start and end shown: $blinked"

  # Black Jack: the first game's cards fly across the screen and its banner stands.
  switch_to_blackjack
  stand_disabled=$(stand_button)
  "$probe" watch-blackjack "$window" "$app/cards" 9 > "$work/watch.txt" &
  sampler=$!
  sleep 0.3
  saved=$(stamp)
  press_blackjack_game
  poll 10 saved_since "$saved" || fail "\"Игра\" took no stake"
  saved=$(stamp)
  stake_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
  poll 30 stake_or_decision || fail "the Black Jack deal did not end"
  saved_since "$saved" || press_stand
  wait "$sampler" || fail "the Black Jack table could not be watched"
  note "on the screen: $(tr '\n' ' ' < "$work/watch.txt")"
  flight=$(awk '$1 == "flight" { print $2 }' "$work/watch.txt")
  banner=$(awk '$1 == "banner" { print $2 }' "$work/watch.txt")
  ((flight >= 5)) || fail "a flying card was seen at only $flight places on its way"
  ((banner >= 1200)) || fail "the result banner stood on the screen for only $banner ms"

  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  ;;

advisor)
  # A session with "Подсказки" ticked: 20 poker hands, each advised as
  # zolvena-odds says, then 5 Black Jack games; every row of the history
  # checked against what the screen and zolvena-odds showed.
  start_program
  choose_new_player "Вася"
  conf="$work/home/.config/Zolvena/Zolvena.conf"
  [[ ! -e "$conf" ]] || fail "a setting was written before anything was ticked"
  # "Советник" -> "Подсказки"
  open_menu 215
  shot "advisor-menu"
  # The menu goes and the advisor comes: one window for the other.
  xdotool mousemove --window "$window" 240 $((menu_bar + 10))
  sleep 0.2
  xdotool click 1
  poll 5 window_shown 'Советник' || fail "\"Подсказки\" showed no window titled \"Советник\""
  poll 5 at_most_mapped $((menu_base + 1)) || fail "the menu did not close with the advisor shown"
  advisor=$(find_window 'Советник')
  grep -qx 'hints=true' "$conf" || fail "the tick was not saved in $conf"
  note "\"Подсказки\" ticked: the advisor is shown and the tick saved in the user's config"

  # Beside the table, level with it, never over it; the table keeps the keyboard.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  table_x=$X table_y=$Y table_width=$WIDTH
  eval "$(xdotool getwindowgeometry --shell "$advisor")"
  ((X >= table_x + table_width || X + WIDTH <= table_x)) \
    || fail "the advisor at x $X, $WIDTH wide, lies over the table at x $table_x, $table_width wide"
  [[ "$Y" == "$table_y" ]] || fail "the advisor's top is $Y, the table's $table_y"
  note "the advisor stands beside the table at x $X"

  advice() { "$probe" icon-name "$advisor"; }
  # The rows the history must hold, one a line, as check_history reads them.
  expected_rows="$work/expected-rows"
  : > "$expected_rows"
  money=5000
  for hand in $(seq 20); do
    focus "$window"
    deal_poker "$money"
    ((hand == 1)) && shot "advisor-dealt"
    mapfile -t holds < <(odds_holds $dealt)
    ((${#holds[@]} == 32)) || fail "zolvena-odds gave ${#holds[@]} holds for $dealt"
    read -r best_kept best_ev _ <<< "${holds[0]}"
    # The hold of all five names every card, as zolvena-odds writes them.
    read -r _ _ all_cards <<< "$(printf '%s\n' "${holds[@]}" | awk '$1 == "11111"')"
    # shellcheck disable=SC2086
    expected=$(hold_words "$best_kept" $all_cards)
    advice_is_best() { [[ "$(advice)" == "$expected" ]]; }
    poll 10 advice_is_best || fail "hand $hand: the advisor says \"$(advice)\" for $dealt, zolvena-odds \"$expected\""
    # The best hold, all kept and all changed, in turn.
    case $(((hand - 1) % 3)) in
    0) kept=$best_kept ;;
    1) kept=11111 ;;
    2) kept=00000 ;;
    esac
    chosen_ev=$(printf '%s\n' "${holds[@]}" | awk -v kept="$kept" '$1 == kept { print $2 }')
    read -r -a dealt_cards <<< "$dealt"
    marks="" held=""
    for box in 0 1 2 3 4; do
      if [[ "${kept:box:1}" == 0 ]]; then
        click_client $((80 + 96 * box + 40)) $((296 + 60))
        marks+=" ${dealt_cards[box]}^"
      else
        marks+=" ${dealt_cards[box]}"
        held+=" ${dealt_cards[box]}"
      fi
    done
    marks=${marks# } held=${held# }
    marked() { [[ "$(poker_cards)" == "$marks" ]]; }
    poll 5 marked || fail "hand $hand: the clicks left $(poker_cards), expected $marks"
    focus "$window"
    saved=$(stamp)
    xdotool key Return
    poll 20 saved_since "$saved" || fail "hand $hand: Enter drew nothing"
    drawn=$(poker_cards)
    is_five_faces "$drawn" || fail "hand $hand: the drawn hand is not five faces: $drawn"
    ((hand == 1)) && shot "advisor-drawn"
    multiplier=$("$probe" poker-pay $drawn)
    money=$((money - 100 + 100 * multiplier))
    expect_money "$money" "hand $hand, $held kept of $dealt, drew $drawn, pays x$multiplier"
    printf 'poker|100|%s|%s|%s||||%s|%s|%s|%s|%s\n' "$dealt" "$held" "$drawn" "$(combination_name "$multiplier")" \
      $((100 * multiplier)) "$money" "$(net_ev "$best_ev")" "$(net_ev "$chosen_ev")" >> "$expected_rows"
  done
  note "20 poker hands, each advised as zolvena-odds advises"

  switch_to_blackjack
  for game in $(seq 5); do
    stand_disabled=$(stand_button)
    press_until_staked || fail "game $game: \"Игра\" took no stake"
    money=$((money - 500))
    expect_money "$money" "game $game's stake"
    saved=$(stamp)
    stake_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
    poll 30 stake_or_decision || fail "game $game: the deal did not end (last look: $(table_cards))"
    if saved_since "$saved"; then
      actions="" best="null" chosen="null"
      note "game $game settled by itself"
    else
      # The advisor works its figures out aside; its best action names a button.
      advised() { [[ "$(advice)" =~ ^(Ещё\ карту|Хватит!|Удвоить|Сдаюсь)$ ]]; }
      poll 15 advised || fail "game $game: the advisor named no best action (\"$(advice)\")"
      said=$(advice)
      ((game == 1)) && shot "advisor-blackjack"
      actions=S best=value chosen="<best"
      [[ "$said" == "Хватит!" ]] && chosen="=best"
      note "game $game: the advisor says \"$said\"; standing"
      press_stand
      poll 30 saved_since "$saved" || fail "game $game: \"Хватит!\" settled nothing"
    fi
    sleep 0.3
    poll 10 table_settles || fail "game $game: the settled table did not come to rest"
    paid=$("$probe" blackjack-pay 500 "$settled_table") || fail "game $game: not a game these rules play: $settled_table"
    money=$((money + paid))
    expect_money "$money" "game $game, $settled_table, pays $paid"
    dealer=${settled_table#dealer } dealer=${dealer%%|*}
    player=${settled_table#*|player }
    read -r -a dealer_cards <<< "$dealer"
    read -r -a player_cards <<< "$player"
    dealer_points=$("$probe" points "${dealer_cards[@]}")
    case $paid in
    0) [[ ${#dealer_cards[@]} == 2 && $dealer_points == 21 ]] && result="dealer blackjack" || result=loss ;;
    500) result=push ;;
    1000) ((dealer_points > 21)) && result="dealer bust" || result=win ;;
    1250) result="player blackjack" ;;
    *) fail "game $game paid $paid of a stake of 500" ;;
    esac
    printf 'blackjack|500|%s|||%s|%s|%s|%s|%s|%s|%s|%s\n' \
      "${player_cards[0]} ${dealer_cards[0]} ${player_cards[1]}" "$actions" "$dealer" "$player" "$result" "$paid" \
      "$money" "$best" "$chosen" >> "$expected_rows"
  done

  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  grep -qx 'hints=true' "$conf" || fail "the tick was not kept"
  # The setting lives in the user's config; the program folder gains only the player file and the history.
  new_files() { find "$app" -type f -newer "$work/install.log" ! -name users.pin ! -name 'history.sqlite*'; }
  [[ -z "$(new_files)" ]] || fail "the program folder has new files: $(new_files)"
  note "nothing new in the program folder but users.pin and the history"
  check_history
  ;;

accessible)
  # Poker hands and a Black Jack game read off the accessibility bus alone, as
  # a screen reader reads them, each look checked against the pictures on the screen.
  start_accessibility_bus
  start_program
  choose_new_player "Вася"
  poll 15 on_bus || fail "the program is not on the accessibility bus (see $work/zolvena.log)"
  heard_cards=$(a11y poker)
  [[ "$heard_cards" == "back back back back back" && "$(poker_cards)" == "$heard_cards" ]] \
    || fail "before a deal a reader hears \"$heard_cards\", the screen shows $(poker_cards)"
  heard_money() { [[ "$(a11y money)" == "У тебя: \$$1" ]]; }
  heard_money 5000 || fail "a reader hears the money as \"$(a11y money)\""
  note "a reader hears five backs and \"$(a11y money)\""


  money=5000
  patterns=(10101 01100 00000)
  for hand in 1 2 3; do
    focus "$window"
    ((hand == 1)) && listen "$work/heard-deal"
    deal_poker "$money"
    money=$((money - 100))
    heard_cards=$(a11y poker)
    [[ "$heard_cards" == "$dealt" ]] || fail "hand $hand: a reader hears $heard_cards, the screen shows $dealt"
    heard_money "$money" || fail "hand $hand: a reader hears \"$(a11y money)\" after the stake"
    if ((hand == 1)); then
      stop_listening
      told=$(last_heard "$work/heard-deal" "карта 1" "карта 2" "карта 3" "карта 4" "карта 5")
      [[ "$told" == "$dealt" ]] || fail "a reader was told of $told as the deal ended, the screen shows $dealt"
      note "a reader was told of each dealt card as it came: $told"
      alert="Сданы:"
      for card in $dealt; do alert+=" $(card_words "$card"),"; done
      alert="${alert%,}."
      grep -qxF "ALERT	$alert	" "$work/heard-deal" \
        || fail "a reader was not told \"$alert\" (alerts: $(grep '^ALERT' "$work/heard-deal" | cut -f2 | tr '\n' '|'))"
      note "a reader was told, as an alert: \"$alert\""
    fi
    pattern=${patterns[hand - 1]}
    read -r -a dealt_cards <<< "$dealt"
    marks=""
    for box in 0 1 2 3 4; do
      if [[ "${pattern:box:1}" == 1 ]]; then
        click_client $((80 + 96 * box + 40)) $((296 + 60))
        marks+=" ${dealt_cards[box]}^"
      else
        marks+=" ${dealt_cards[box]}"
      fi
    done
    marks=${marks# }
    heard_marks() { [[ "$(a11y poker)" == "$marks" ]]; }
    poll 5 heard_marks || fail "hand $hand: a reader hears $(a11y poker) after the clicks, expected $marks"
    [[ "$(poker_cards)" == "$marks" ]] || fail "hand $hand: the screen shows $(poker_cards), a reader hears $marks"
    focus "$window"
    saved=$(stamp)
    xdotool key Return
    poll 20 saved_since "$saved" || fail "hand $hand: Enter drew nothing"
    drawn=$(poker_cards)
    is_five_faces "$drawn" || fail "hand $hand: the drawn hand is not five faces: $drawn"
    heard_cards=$(a11y poker)
    [[ "$heard_cards" == "$drawn" ]] || fail "hand $hand: after the draw a reader hears $heard_cards, the screen shows $drawn"
    multiplier=$("$probe" poker-pay $drawn)
    money=$((money + 100 * multiplier))
    expect_money "$money" "hand $hand, drew $drawn, pays x$multiplier"
    poll 5 heard_money "$money" || fail "hand $hand: a reader hears \"$(a11y money)\" after the payout"
    note "hand $hand: a reader heard $dealt, raised $marks, drew $drawn"
  done

  [[ -n "$(a11y described "карта 1")" ]] || fail "on the poker table a reader finds no card 1"
  switch_to_blackjack
  heard_table=$(a11y blackjack)
  [[ "$heard_table" == none ]] || fail "a reader hears cards on the empty Black Jack table: $heard_table"
  heard_money "$money" || fail "a reader hears \"$(a11y money)\" on the Black Jack table"
  # The poker table under it is not there for a reader: no card box of it showing.
  for box in 1 2 3 4 5; do
    covered=$(a11y described "карта $box")
    [[ -z "$covered" ]] || fail "under the Black Jack table a reader still finds poker's card $box: $covered"
  done
  note "under the Black Jack table a reader finds none of poker's cards"
  stand_disabled=$(stand_button)
  listen "$work/heard-game"
  press_until_staked || fail "\"Игра\" took no stake"
  money=$((money - 500))
  saved=$(stamp)
  stake_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
  poll 30 stake_or_decision || fail "the Black Jack deal did not end (last look: $(table_cards))"
  if ! saved_since "$saved"; then
    poll 10 table_settles || fail "the dealt table did not come to rest"
    heard_table=$(a11y blackjack)
    [[ "$heard_table" == "$settled_table" ]] || fail "at the decision a reader hears $heard_table, the screen shows $settled_table"
    note "at the decision a reader hears $heard_table, $(a11y points); standing"
    press_stand
    poll 30 saved_since "$saved" || fail "\"Хватит!\" settled nothing"
  fi
  sleep 0.3
  poll 10 table_settles || fail "the settled table did not come to rest"
  stop_listening
  heard_table=$(a11y blackjack)
  [[ "$heard_table" == "$settled_table" ]] || fail "after the game a reader hears $heard_table, the screen shows $settled_table"
  dealer=${settled_table#dealer } dealer=${dealer%%|*}
  player=${settled_table#*|player }
  # shellcheck disable=SC2086
  expected_points="dealer $("$probe" points $dealer)|player $("$probe" points $player)"
  [[ "$(a11y points)" == "$expected_points" ]] || fail "a reader hears the points as $(a11y points), the cards make $expected_points"
  paid=$("$probe" blackjack-pay 500 "$settled_table") || fail "not a game these rules play: $settled_table"
  money=$((money + paid))
  expect_money "$money" "the game $settled_table, pays $paid"
  poll 5 heard_money "$money" || fail "a reader hears \"$(a11y money)\" after the game"
  # The banner stood while the program paused: a reader knows it only from what it was told then.
  banner=$(awk -F'\t' '$1 == "итог игры" && $2 != "" { print $2; exit }' "$work/heard-game")
  case "$banner" in
  "Ты Выиграл!" | "Ты проиграл" | "Ничья" | "BLACK JACK!!! Ты Выиграл!" | "BLACK JACK!!! Ты проиграл") ;;
  *) fail "a reader was told of no result banner (heard \"$banner\")" ;;
  esac
  note "a reader heard $heard_table, $(a11y points), the banner \"$banner\" and \"$(a11y money)\""

  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  ;;

accessible-tutor)
  # "Тренировка" and "Разбор ошибок" off the accessibility bus alone, the
  # mistakes window driven by the keyboard alone: the question before a costly
  # hold heard with its text, the list's row and "Сыграть снова" by name, the
  # practice cards in the words of the table's boxes, and the verdict once chosen.
  start_accessibility_bus
  start_program
  choose_new_player "Вася"
  poll 15 on_bus || fail "the program is not on the accessibility bus (see $work/zolvena.log)"
  open_menu 215
  menu_item 240 $((menu_bar + 30))
  poll 5 grep -qx 'training=true' "$work/home/.config/Zolvena/Zolvena.conf" || fail "\"Тренировка\" was not ticked"
  costly_hold 5000
  [[ "$(a11y poker)" == "$marks" ]] || fail "a reader hears $(a11y poker) on the table, the screen shows $marks"
  read -r worst_kept _ <<< "${holds[31]}"

  # What the question says of the best hold, in the boxes' own words.
  case $best_kept in
  00000) best_said="Лучше поменять все пять карт." ;;
  11111) best_said="Лучше ничего не менять." ;;
  *)
    kept=()
    for box in 0 1 2 3 4; do
      [[ "${best_kept:box:1}" == 1 ]] && kept+=("$(kept_words "${dealt_cards[box]}")")
    done
    best_said="${kept[-1]}"
    if ((${#kept[@]} > 1)); then
      best_said="$(printf '%s, ' "${kept[@]:0:${#kept[@]}-1}")"
      best_said="${best_said%, } и ${kept[-1]}"
    fi
    best_said="Лучше оставить $best_said."
    ;;
  esac
  focus "$window"
  xdotool key Return
  poll 5 window_shown 'Подтверждение' || fail "\"Менять\" with the hold $marks asked nothing"
  asked() { a11y window 'Подтверждение' > "$work/heard-question" 2>/dev/null; }
  poll 5 asked || fail "a reader finds no window \"Подтверждение\" on the bus"
  mapfile -t question < "$work/heard-question"
  [[ ${#question[@]} == 4 && "${question[0]}" == Подтверждение && "${question[2]}" == Да && "${question[3]}" == Нет ]] \
    || fail "a reader hears the question box as: $(tr '\n' '|' < "$work/heard-question") (without qt6-translations-l10n its buttons are not Да and Нет)"
  [[ "${question[1]}" == "$best_said\\nЭто в среднем на \$"*" выгоднее при ставке \$100.\\nВсё равно сыграть так?" ]] \
    || fail "a reader hears the question \"${question[1]}\", expected it to begin \"$best_said\""
  [[ "$(a11y focused)" == $'\tНет' ]] || fail "in the question box the focus is on \"$(a11y focused)\", not \"Нет\""
  note "a reader hears the question \"${question[1]}\", the focus on \"Нет\""
  focus "$(find_window 'Подтверждение')"
  saved=$(stamp)
  xdotool key Tab
  focused_yes() { [[ "$(a11y focused)" == $'\tДа' ]]; }
  poll 5 focused_yes || fail "Tab took the focus to \"$(a11y focused)\", not \"Да\""
  xdotool key Return
  poll 5 window_gone 'Подтверждение' || fail "Enter did not answer \"Да\""
  poll 20 saved_since "$saved" || fail "\"Да\" drew nothing"
  decided() { [[ "$(sqlite3 "$app/history.sqlite" 'SELECT count(*) FROM decisions WHERE cost > 0')" == 1 ]]; }
  poll 20 decided || fail "the hold's decision was not written"

  # The list's row as the window shows it, and as a reader hears it.
  kept_text() {  # kept_text KEPT: the list's words for a hold of the dealt cards
    case $1 in
    00000) echo "поменять все" ;;
    11111) echo "ничего не менять" ;;
    # shellcheck disable=SC2046
    *) echo "оставить $(card_symbols $(printf '%s\n' "${holds[@]}" | awk -v k="$1" '$1 == k { $1 = ""; $2 = ""; print }'))" ;;
    esac
  }
  read -r _ _ all_cards <<< "$(printf '%s\n' "${holds[@]}" | awk '$1 == "11111"')"
  # shellcheck disable=SC2086
  row_start="Покер | $(card_symbols $all_cards) | $(kept_text "$worst_kept") | $(kept_text "$best_kept") | "
  # A reader hears the cards in words (a11y_tree.py spoken, written apart from the program's own rule).
  row_start=$(a11y spoken "$row_start")
  open_mistakes
  heard_row() { a11y selected 'Твои самые дорогие ошибки'; }
  row_heard() { [[ "$(heard_row)" == "$row_start"*" при ставке \$100 | $1" ]]; }
  poll 10 row_heard 0 || fail "a reader hears the selected row as \"$(heard_row)\", expected \"$row_start… при ставке \$100 | 0\""
  [[ "$(heard_row)" == "$(a11y spoken "$("$probe" icon-name "$mistakes")")" ]] \
    || fail "a reader hears \"$(heard_row)\", the window shows \"$("$probe" icon-name "$mistakes")\""
  a11y window 'Разбор ошибок' | grep -qx 'Сыграть снова' || fail "a reader finds no \"Сыграть снова\" in the window"
  note "a reader hears the row \"$(heard_row)\" and \"Сыграть снова\""

  # By the keyboard alone from here: where the focus goes, as a reader is told.
  focus "$mistakes"
  focused_on() { [[ "$(a11y focused)" == *$'\t'"$1" ]]; }
  # On the list a reader is told of its current cell, the row's first.
  poll 5 focused_on 'Покер' || fail "the window opens with the focus on \"$(a11y focused)\", not the list's row"
  xdotool key Tab
  poll 5 focused_on 'Сыграть снова' || fail "Tab from the list went to \"$(a11y focused)\""
  xdotool key shift+Tab
  poll 5 focused_on 'Покер' || fail "Shift+Tab from \"Сыграть снова\" went to \"$(a11y focused)\", not the list's row"
  xdotool key Return
  dealt_again() { [[ "$(a11y practice)" == "$dealt" ]]; }
  poll 10 dealt_again || fail "Enter on the list dealt $(a11y practice) on the practice board, not $dealt"
  poll 5 focused_on 'Менять' || fail "on the practice board the focus is on \"$(a11y focused)\", not \"Менять\""
  raised="" pressed=""
  for box in 0 1 2 3 4; do
    if [[ "${best_kept:box:1}" == 0 ]]; then
      xdotool key $((box + 1))
      raised+=" ${dealt_cards[box]}^" pressed+=" $((box + 1))"
    else
      raised+=" ${dealt_cards[box]}"
    fi
  done
  raised=${raised# }
  heard_raised() { [[ "$(a11y practice)" == "$raised" ]]; }
  poll 5 heard_raised || fail "after the keys$pressed a reader hears $(a11y practice) on the board, expected $raised"
  [[ "$raised" != *^* ]] || a11y window 'Разбор ошибок' | grep -q ', поднята$' || fail "no practice card is heard \", поднята\""
  note "the practice board heard as $(a11y practice) after the keys$pressed"
  listen "$work/heard-verdict"
  xdotool key Return  # "Менять", which has the focus
  poll 20 row_heard 1 || fail "played best, a reader hears the row as \"$(heard_row)\""
  stop_listening
  told=$(awk -F'\t' '$1 == "итог отработки" && $2 != "" { said = $2 } END { print said }' "$work/heard-verdict")
  [[ "$told" == "Верно: это лучший выбор, в среднем "*" при ставке \$100." ]] \
    || fail "a reader was told the verdict \"$told\""
  [[ "$(a11y described 'итог отработки')" == "$told" ]] || fail "a reader hears the verdict as \"$(a11y described 'итог отработки')\", was told \"$told\""
  focused_on 'Сыграть снова' || fail "after the verdict the focus is on \"$(a11y focused)\", not \"Сыграть снова\""
  note "a reader was told \"$told\", the focus back on \"Сыграть снова\""

  xdotool key Escape
  poll 5 window_gone 'Разбор ошибок' || fail "Escape did not close \"Разбор ошибок\""
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  ;;

close-in-shoe-fill)
  start_program
  choose_new_player "Вася"
  switch_to_blackjack
  # The group box of the shoe fill lies over the middle of the table while the
  # first game fills the shoe: close once it is seen, so the close lands inside.
  shoe_box() { "$probe" region "$window" $((1 + 80)) $((menu_bar + 1 + 112)) 465 57; }
  table_middle=$(shoe_box)
  shoe_box_shown() { [[ "$(shoe_box)" != "$table_middle" ]]; }
  press_blackjack_game
  poll 5 shoe_box_shown || fail "\"Игра\" showed no shoe fill"
  "$probe" close "$window"
  expect_clean_exit 5 "closed in the shoe fill"
  money=$(money_in_file)
  # The deal runs to its end without pauses; only a black jack settles at once.
  case "$money" in
  4500) note "the stake is saved" ;;
  5000 | 5750) note "the stake is saved and a black jack was settled" ;;
  *) fail "users.pin holds $money after the stake of 500 out of 5000" ;;
  esac
  expect_record "$vasya" 4 "$money" "after the close"
  ;;

close-in-deal-flicker)
  start_program
  choose_new_player "Вася"
  # The close request queues behind Enter: the deal's first pump, in the flicker, takes it.
  xdotool key Return
  "$probe" close "$window"
  expect_clean_exit 5 "closed in the deal flicker"
  expect_record "$vasya" 4 4900 "after the close"
  ;;

close-in-modal-dialog)
  start_program
  choose_new_player "Вася"
  # Qt itself would drop a close request for a window under a modal box.
  click_menu_bar 143 9
  poll 5 window_shown 'About Zolvena!' || fail "\"О программе\" showed no box titled \"About Zolvena!\""
  "$probe" close "$window"
  expect_clean_exit 5 "closed under the About box"
  expect_record "$vasya" 4 5000 "after the close"
  ;;

signals)
  # SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the
  # program as a close does: at once, with status 0. In the player dialog of
  # the start, one run each, users.pin left as it was; and at the table under
  # a modal box.
  start_program
  choose_new_player "Вася"
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  cp "$pin" "$work/pin-before"
  before=$(stamp)
  for signal in TERM INT HUP; do
    start_program
    poll 15 window_shown 'Выбор игрока' || fail "SIG$signal: no player dialog"
    window=$(find_window 'Выбор игрока')
    shot "player-dialog-before-$signal"
    kill -s "$signal" "$app_pid"
    expect_clean_exit 5 "SIG$signal in the player dialog"
    cmp -s "$work/pin-before" "$pin" || fail "SIG$signal: users.pin is $(od -An -tx1 "$pin" | tr -s ' \n' ' ')"
    [[ "$(stamp)" == "$before" ]] || fail "SIG$signal: users.pin was written"
  done
  expect_record "$vasya" 4 5000 "after the three signals"
  start_program
  choose_new_player "Вася"
  click_menu_bar 143 9
  poll 5 window_shown 'About Zolvena!' || fail "\"О программе\" showed no box titled \"About Zolvena!\""
  kill -s TERM "$app_pid"
  expect_clean_exit 5 "SIGTERM under the About box"
  expect_record "$vasya" 4 5000 "after SIGTERM under the About box"
  [[ ! -e "$app/history.sqlite-wal" ]] || fail "SIGTERM under the About box left the history's journal behind"
  ;;

ledger)
  # The history as a ledger, against kill -9 and the window manager's close at
  # random moments within hands: after each restart one whole hand, then the
  # rows read with sqlite3 against users.pin. Every stake the program took
  # (the money dropped in users.pin) is one row; one cut short says so, paid
  # nothing, with the money after its stake; one settled carries the money
  # users.pin showed after its settlement; the last row's money is the record's.
  # ZOLVENA_E2E_SEED replays a run's moments.
  seed=${ZOLVENA_E2E_SEED:-20261220}
  RANDOM=$seed
  note "seed $seed"
  db="$app/history.sqlite"
  expected_rows="$work/expected-rows"
  : > "$expected_rows"
  # A row the history must hold: GAME DOUBLED KIND PAID MONEY DEALT, KIND
  # "settled", "cut" or "cut-or-nothing" (the money says a hand was either
  # cut short or settled paying nothing), DEALT "*" when not known.
  expect_row() { printf '%s|%s|%s|%s|%s|%s\n' "$@" >> "$expected_rows"; }
  stakes=0
  between() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
  sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
  # The save seen within a few milliseconds, not a tenth of a second: the
  # moments that follow are that short.
  soon_saved_since() {
    local deadline=$((SECONDS + 5))
    until saved_since "$1"; do
      ((SECONDS < deadline)) || return 1
      sleep 0.002
    done
  }

  check_ledger() {  # check_ledger WHEN
    local rows="$work/ledger-rows" pin_money
    sqlite3 -separator '|' "$db" "SELECT game, doubled, result, paid, money_after, dealt FROM hands
        WHERE player = 'Вася' ORDER BY id" > "$rows" || fail "$1: sqlite3 could not read history.sqlite"
    [[ "$(sqlite3 "$db" "SELECT count(*) FROM hands WHERE player != 'Вася'")" == 0 ]] \
      || fail "$1: history.sqlite holds rows of another player"
    awk -F'|' -v expected="$expected_rows" '
      {
        if ((getline line < expected) <= 0) { print "row " NR " was never staked: " $0; bad = 1; exit }
        split(line, want, "|")
        if ($1 != want[1] || $2 != want[2] || $4 != want[4] || $5 != want[5] || (want[6] != "*" && $6 != want[6]))
          { print "row " NR " is " $0 ", expected " line; bad = 1 }
        if (want[3] == "cut" && $3 != "cut short") { print "row " NR " is not cut short: " $0; bad = 1 }
        if (want[3] == "settled" && $3 == "cut short") { print "row " NR " is not settled: " $0; bad = 1 }
        if ($3 == "cut short" && $4 != 0) { print "row " NR " is cut short but paid: " $0; bad = 1 }
      }
      END {
        if (!bad && (getline line < expected) > 0) { print "the history lacks row " NR + 1 ", staked as " line; bad = 1 }
        exit bad
      }' "$rows" > "$work/ledger-check.txt" \
      || fail "$1: history.sqlite is not the stakes taken: $(head -3 "$work/ledger-check.txt" | tr '\n' ';')
(a kill within the moment between the money's save and the row's commit leaves the row behind users.pin; the seed was $seed)"
    pin_money=$(money_in_file)
    [[ "$(tail -n1 "$rows" | cut -d'|' -f5)" == "$pin_money" ]] \
      || fail "$1: the last row's money $(tail -n1 "$rows" | cut -d'|' -f5) is not users.pin's $pin_money"
    note "$1: $(wc -l < "$rows") rows, one a stake, the last with users.pin's \$$pin_money"
  }

  # The program, started again and the history checked; the player chosen, the table of GAME shown.
  restart() {  # restart GAME
    start_program
    choose_new_player "Вася"
    ((stakes > 0)) && check_ledger "started again"
    # Enough for a cycle's stakes, a double among them: "Начать заново",
    # which writes no row; the next stake's row starts from its money.
    if (($(money_in_file) < 2500)); then
      menu_game
      menu_item 80 "$(game_item_y restart)"
      poll 5 money_is 5000 || fail "\"Начать заново\" did not give 5000"
      note "\"Начать заново\": users.pin holds \$5000"
    fi
    [[ "$1" == blackjack ]] && switch_to_blackjack
    focus "$window"
  }
  kill_program() {
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
  }
  # A poker hand dealt: the stake counted and its row expected as cut short.
  staked_poker_deal() {
    local before
    before=$(money_in_file)
    deal_poker "$before"
    stakes=$((stakes + 1))
    after_stake=$((before - 100))
  }
  # Marks a random choice of the dealt cards to change, as $kept says.
  mark_random() {
    local box
    read -r -a dealt_cards <<< "$dealt"
    kept=""
    for box in 0 1 2 3 4; do
      if ((RANDOM % 2)); then
        click_client $((80 + 96 * box + 40)) $((296 + 60))
        kept+=0
      else
        kept+=1
      fi
    done
    raised() {
      local cards box
      read -r -a cards <<< "$(poker_cards)"
      for box in 0 1 2 3 4; do
        [[ "${kept:box:1}" == 1 && "${cards[box]}" == "${dealt_cards[box]}" ]] && continue
        [[ "${kept:box:1}" == 0 && "${cards[box]}" == "${dealt_cards[box]}^" ]] && continue
        return 1
      done
    }
    poll 5 raised || fail "the clicks left $(poker_cards) of $dealt, $kept kept"
    focus "$window"
  }
  whole_poker_hand() {
    local saved drawn multiplier money
    staked_poker_deal
    mark_random
    saved=$(stamp)
    xdotool key Return
    poll 20 saved_since "$saved" || fail "Enter drew nothing"
    drawn=$(poker_cards)
    is_five_faces "$drawn" || fail "the drawn hand is not five faces: $drawn"
    multiplier=$("$probe" poker-pay $drawn)
    money=$(money_in_file)
    ((money == after_stake + 100 * multiplier)) || fail "$dealt, $kept kept, drew $drawn: users.pin holds $money, not $after_stake + 100 x $multiplier"
    expect_row poker 0 settled $((100 * multiplier)) "$money" "$dealt"
    note "a whole hand: $dealt, drew $drawn, users.pin \$$money"
  }
  # "Игра" until the stake is taken; then the deal to its end: $decision is
  # yes when the game waits for the player, no when it settled by itself.
  staked_blackjack_deal() {
    local stand_disabled saved
    stand_disabled=$(stand_button)
    before=$(money_in_file)
    press_until_staked || fail "\"Игра\" took no stake"
    stakes=$((stakes + 1))
    after_stake=$((before - 500))
    expect_money "$after_stake" "the Black Jack stake"
    saved=$(stamp)
    stake_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
    poll 30 stake_or_decision || fail "the Black Jack deal did not end (last look: $(table_cards))"
    if saved_since "$saved"; then decision=no; else decision=yes; fi
  }
  blackjack_settled_row() {  # blackjack_settled_row DOUBLED STAKE_MONEY
    local money
    sleep 0.3
    poll 10 table_settles || fail "the settled table did not come to rest"
    money=$(money_in_file)
    expect_row blackjack "$1" settled $((money - $2)) "$money" "*"
    note "a whole game: $settled_table, users.pin \$$money"
  }
  whole_blackjack_game() {
    local saved
    staked_blackjack_deal
    if [[ "$decision" == yes ]]; then
      saved=$(stamp)
      press_stand
      poll 30 saved_since "$saved" || fail "\"Хватит!\" settled nothing"
    fi
    blackjack_settled_row 0 "$after_stake"
  }
  # A Black Jack game that waits for a decision; one that settles by itself is played out.
  blackjack_decision() {
    local try
    for try in 1 2 3; do
      staked_blackjack_deal
      [[ "$decision" == yes ]] && return 0
      blackjack_settled_row 0 "$after_stake"
    done
    fail "three games in a row settled by themselves"
  }
  press_hit() { click_client $((1 + 248 + 36)) $((1 + 216 + 12)); }
  press_double() { click_client $((1 + 168 + 36)) $((1 + 216 + 12)); }

  # After a kill mid-hand, users.pin says how far the hand went: the money
  # after its stake STAKE_MONEY, or another sum, the settlement's.
  expect_cut_row() {  # expect_cut_row GAME DOUBLED STAKE_MONEY DEALT
    local money
    money=$(money_in_file)
    if ((money == $3)); then
      expect_row "$1" "$2" cut-or-nothing 0 "$money" "$4"
    else
      expect_row "$1" "$2" settled $((money - $3)) "$money" "$4"
    fi
  }

  # The kinds of moment, each in turn as the table below names them.
  kill_in() {  # kill_in STEP
    local before delay saved money
    case $1 in
    poker-click)  # just before the click is taken, or as its stake is
      before=$(money_in_file)
      delay=$(between 0 30)
      xdotool key Return
      sleep_ms "$delay"
      kill_program
      money=$(money_in_file)
      if ((money == before - 100)); then
        stakes=$((stakes + 1))
        expect_row poker 0 cut 0 "$money" "*"
        note "killed $delay ms after Enter: the stake was taken"
      else
        ((money == before)) || fail "killed as Enter was taken: users.pin holds $money of $before"
        note "killed $delay ms after Enter: no stake yet"
      fi
      ;;
    poker-deal)  # in the deal's flicker, some 50 ms from the stake
      before=$(money_in_file)
      saved=$(stamp)
      delay=$(between 0 40)
      xdotool key Return
      soon_saved_since "$saved" || fail "Enter dealt nothing"
      sleep_ms "$delay"
      kill_program
      stakes=$((stakes + 1))
      expect_money $((before - 100)) "killed in the deal"
      expect_row poker 0 cut 0 $((before - 100)) "*"
      note "killed $delay ms after the stake's save, the row dealt \"$(sqlite3 "$db" 'SELECT dealt FROM hands ORDER BY id DESC LIMIT 1')\""
      ;;
    poker-dealt)  # the hand dealt, waiting for the change
      staked_poker_deal
      sleep_ms "$(between 0 400)"
      kill_program
      expect_money "$after_stake" "killed after the deal"
      expect_row poker 0 cut 0 "$after_stake" "$dealt"
      ;;
    poker-draw)  # within the draw's flips (some 200 ms), or a paying row's blink (1.6 s more)
      staked_poker_deal
      mark_random
      delay=$(between 0 600)
      xdotool key Return
      sleep_ms "$delay"
      kill_program
      expect_cut_row poker 0 "$after_stake" "$dealt"
      note "killed $delay ms into the draw of $dealt, $kept kept: users.pin \$$(money_in_file)"
      ;;
    poker-close)  # the window manager's close, the hand dealt
      staked_poker_deal
      "$probe" close "$window"
      expect_clean_exit 10 "closed with the hand dealt"
      expect_money "$after_stake" "closed after the deal"
      expect_row poker 0 cut 0 "$after_stake" "$dealt"
      ;;
    blackjack-deal)  # while the cards fly
      staked_blackjack_deal_then_kill
      ;;
    blackjack-hit)
      blackjack_decision
      # The card's flight, then the next decision, or a bust's banner (1.5 s).
      delay=$(between 0 500)
      press_hit
      sleep_ms "$delay"
      kill_program
      expect_cut_row blackjack 0 "$after_stake" "*"
      note "killed $delay ms after a hit: users.pin \$$(money_in_file)"
      ;;
    blackjack-double)
      blackjack_decision
      saved=$(stamp)
      press_double
      poll 5 window_shown 'Подтверждение' || fail "\"Удвоить\" asked nothing"
      focus "$(find_window 'Подтверждение')"
      xdotool key Return
      poll 10 saved_since "$saved" || fail "the double took no stake"
      expect_money $((after_stake - 500)) "the double's stake"
      # The card's flight, the dealer's cards, the banner (1.5 s).
      delay=$(between 0 1800)
      sleep_ms "$delay"
      kill_program
      expect_cut_row blackjack 1 $((after_stake - 500)) "*"
      note "killed $delay ms after a double: users.pin \$$(money_in_file)"
      ;;
    blackjack-close)  # the window manager's close after a hit
      blackjack_decision
      press_hit
      sleep_ms "$(between 0 300)"
      "$probe" close "$window"
      expect_clean_exit 10 "closed after a hit"
      expect_cut_row blackjack 0 "$after_stake" "*"
      ;;
    *) fail "no moment $1" ;;
    esac
  }
  # The deal of a Black Jack game, killed as its cards fly: the stake's
  # save is seen first, so that the moment falls within the deal.
  staked_blackjack_deal_then_kill() {
    local saved delay
    before=$(money_in_file)
    saved=$(stamp)
    delay=$(between 0 120)  # the cards take some 130 ms after the stake
    press_blackjack_game
    soon_saved_since "$saved" || fail "\"Игра\" took no stake"
    sleep_ms "$delay"
    kill_program
    stakes=$((stakes + 1))
    expect_cut_row blackjack 0 $((before - 500)) "*"
    note "killed $delay ms into the deal: users.pin \$$(money_in_file)"
  }

  steps=(poker-deal poker-dealt poker-draw blackjack-deal blackjack-hit blackjack-double poker-close
         poker-click poker-draw blackjack-deal blackjack-close poker-deal)
  for step in "${steps[@]}"; do
    game=poker
    [[ "$step" == blackjack-* ]] && game=blackjack
    restart "$game"
    if [[ "$game" == poker ]]; then whole_poker_hand; else whole_blackjack_game; fi
    check_ledger "a whole hand after the start"
    kill_in "$step"
    check_ledger "$step"
  done
  # Another program holds the history's write lock 0.6 s in every 2 s while
  # hands are played: a row it keeps back waits in the program, goes with the
  # next or at the retry, and none is lost while the program runs.
  holder_pid=""
  hold_lock() {
    while :; do
      printf '.timeout 5000\nBEGIN EXCLUSIVE;\n.shell touch %s\n.shell sleep 0.6\n.shell rm -f %s\nCOMMIT;\n' \
        "$work/locked" "$work/locked" | sqlite3 "$db" > /dev/null || exit 1
      echo held >> "$work/holds"
      sleep 1.4
    done
  }
  last_row_money() { sqlite3 "$db" "SELECT money_after FROM hands ORDER BY id DESC LIMIT 1"; }
  row_caught_up() { [[ "$(last_row_money)" == "$(money_in_file)" ]]; }
  restart poker
  whole_poker_hand
  : > "$work/holds"
  hold_lock &
  holder_pid=$!
  # A stake taken while the lock is held: users.pin has it, the file not yet.
  poll 5 test -e "$work/locked" || fail "the lock holder took no lock"
  before=$(money_in_file)
  saved=$(stamp)
  hint=$(status_line)
  xdotool key Return
  soon_saved_since "$saved" || fail "Enter dealt nothing while the lock was held"
  stakes=$((stakes + 1))
  after_stake=$((before - 100))
  expect_money "$after_stake" "the stake under the lock"
  [[ -e "$work/locked" ]] || fail "the lock was let go before the stake's row could be looked at"
  [[ "$(last_row_money)" == "$before" ]] || fail "the stake's row went into a file another program held"
  note "the stake's row waits while the lock is held"
  # No click until it is in: the next row or the retry a second later.
  poll 3 row_caught_up || fail "the stake's row was not written once the lock was let go"
  note "the stake's row is written once the lock is let go"
  poll 15 status_changed "$hint" || fail "the deal under the lock did not end"
  dealt=$(poker_cards)
  is_five_faces "$dealt" || fail "the hand dealt under the lock is not five faces: $dealt"
  saved=$(stamp)
  xdotool key Return
  poll 20 saved_since "$saved" || fail "Enter drew nothing"
  multiplier=$("$probe" poker-pay $(poker_cards))
  expect_money $((after_stake + 100 * multiplier)) "the hand staked under the lock, x$multiplier"
  expect_row poker 0 settled $((100 * multiplier)) "$(money_in_file)" "$dealt"
  for hand in 1 2 3 4 5 6; do whole_poker_hand; done
  kill "$holder_pid"
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=""
  holds=$(wc -l < "$work/holds")
  ((holds >= 3)) || fail "the lock was held only $holds times"
  # The retry writes what still waits; a kill then loses nothing.
  sleep 1.5
  kill_program
  check_ledger "killed after $holds holds of the lock"

  restart poker
  whole_poker_hand
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  check_ledger "the last start"
  [[ $(wc -l < "$expected_rows") == "$stakes" ]] || fail "$stakes stakes, $(wc -l < "$expected_rows") rows expected"
  [[ "$(sqlite3 "$db" 'PRAGMA integrity_check')" == ok ]] || fail "history.sqlite fails its integrity check"
  note "$stakes stakes, each one row of history.sqlite, in order, with users.pin's money"
  ;;
keyboard)
  # A poker hand and Black Jack games by the keyboard alone: after the
  # player's name no click, and the table's keys on either layout.
  command -v setxkbmap > /dev/null || fail "setxkbmap is missing (scripts/setup.sh installs it)"
  start_program
  type_player_name "Вася"
  poll 10 window_shown "Zolvena! Player Name: Вася" || fail "no table after the player's name"
  window=$(find_window "Zolvena! Player Name: Вася")
  measure_window
  # No window manager gives the table the keyboard here: it takes it itself.
  has_keys() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]]; }
  poll 5 has_keys || fail "the table does not have the keyboard (focus: $(xdotool getwindowfocus getwindowname 2>&1))"
  # F10 opens the menu bar's first menu, Escape twice leaves it.
  menu_base=$(mapped_windows)
  xdotool key F10
  poll 5 at_least_mapped $((menu_base + 1)) || fail "F10 opened no menu"
  xdotool key --delay 150 Escape Escape
  poll 5 at_most_mapped "$menu_base" || fail "Escape left the menu open"
  note "the table has the keyboard by itself, and F10 opens its menu"
  focus "$window"
  # The bet by keys: two steps up by the arrow, one by the keypad's +.
  xdotool key --delay 150 Up Up KP_Add
  deal_poker 5000 130
  shot "keys-dealt"
  read -r -a dealt_cards <<< "$dealt"
  # 1 and 5 on the main row, 3 on the keypad; 2 raised and lowered again.
  xdotool key --delay 150 1 KP_3 5 2 2
  expected_marks="${dealt_cards[0]}^ ${dealt_cards[1]} ${dealt_cards[2]}^ ${dealt_cards[3]} ${dealt_cards[4]}^"
  keys_marked() { [[ "$(poker_cards)" == "$expected_marks" ]]; }
  poll 5 keys_marked || fail "1, KP_3, 5 and 2 twice did not raise cards 1, 3 and 5: $(poker_cards), expected $expected_marks"
  shot "keys-marked"
  saved=$(stamp)
  xdotool key Return
  poll 20 saved_since "$saved" || fail "Enter drew nothing: no save after the change"
  drawn=$(poker_cards)
  is_five_faces "$drawn" || fail "the drawn hand is not five faces: $drawn"
  read -r -a drawn_cards <<< "$drawn"
  for box in 1 3; do
    [[ "${drawn_cards[box]}" == "${dealt_cards[box]}" ]] || fail "card $((box + 1)) was not raised but changed ($dealt -> $drawn)"
  done
  for box in 0 2 4; do
    [[ " $dealt " != *" ${drawn_cards[box]} "* ]] || fail "card $((box + 1)) was raised but is a dealt card ($dealt -> $drawn)"
  done
  money=$((4870 + 130 * $("$probe" poker-pay $drawn)))
  expect_money "$money" "the poker hand played by keys at the \$130 the keys set"

  # The menu by the keyboard: Alt to the bar, Down into "Игра", then past
  # "Сменить игрока", "Опции" and the disabled "Перейти в покер".
  xdotool key alt
  sleep 0.3
  xdotool key --delay 150 Down Down Down Down
  sleep 0.3
  shot "keys-blackjack-item"
  xdotool key Return
  poll 5 deck_shown || fail "Alt, Down and Return did not bring up the Black Jack table"
  stand_disabled=$(stand_button)
  note "the Black Jack table is shown, by the keyboard"

  bet=500
  player_cards() { local cards; cards=$(table_cards); cards=${cards#*|}; wc -w <<< "${cards#player}"; }
  # deal_by KEY: "Игра" by KEY until a game waits for its first decision;
  # games a black jack settles by itself are checked and dealt again.
  deal_by() {
    local try saved
    for try in 1 2 3 4 5; do
      game_start=$(money_in_file)
      saved=$(stamp)
      xdotool key "$1"
      poll 10 saved_since "$saved" || fail "$1 took no stake"
      expect_money $((game_start - bet)) "the Black Jack stake by $1"
      saved=$(stamp)
      settled_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
      poll 30 settled_or_decision || fail "the Black Jack deal did not end (last look: $(table_cards))"
      if ! saved_since "$saved"; then
        note "dealt: $(table_cards)"
        return 0
      fi
      expect_settled "$bet" "$bet" "a black jack dealt"
    done
    fail "five black jacks in a row"
  }
  # expect_settled BET STAKE WHAT: the table at rest pays what these rules pay.
  expect_settled() {
    local paid
    sleep 0.3  # the banner goes once the money is saved
    poll 10 table_settles || fail "$3: the settled table did not come to rest"
    paid=$("$probe" blackjack-pay "$1" "$settled_table") || fail "$3: the table is not a game these rules play: $settled_table"
    expect_money $((game_start - $2 + paid)) "$3 ($settled_table) pays $paid"
  }
  # ask KEY ANSWER QUESTION: KEY asks QUESTION's box, ANSWER closes it.
  ask() {
    poll 5 window_gone 'Подтверждение' || fail "a question box is still open"
    xdotool key "$1"
    poll 5 window_shown 'Подтверждение' || fail "$1 asked no question ($3)"
    sleep 0.3
    shot "keys-question-$1"
    xdotool key "$2"
    poll 5 window_gone 'Подтверждение' || fail "$2 did not answer \"$3\""
  }
  # hit_by KEY: a card; true while the game waits for the next decision.
  hit_by() {
    local saved count
    saved=$(stamp)
    count=$(player_cards)
    xdotool key "$1"
    hit_over() { saved_since "$saved" || { (($(player_cards) == count + 1)) && stand_button_changed "$stand_disabled"; }; }
    poll 30 hit_over || fail "$1 took no card (last look: $(table_cards))"
    ! saved_since "$saved"
  }
  stand_by() {
    local saved
    saved=$(stamp)
    xdotool key "$1"
    poll 30 saved_since "$saved" || fail "$1 did not stand (last look: $(table_cards))"
  }

  # On the English layout: the double and the surrender refused, a hit and a stand.
  deal_by Return
  saved=$(stamp)
  ask d Escape "Удвоить ставку?"
  ask r Escape "Отказаться от игры за половину ставки?"
  saved_since "$saved" && fail "a refused double or surrender changed the money"
  if hit_by h; then stand_by s; fi
  expect_settled 500 500 "h and s"

  # On the Russian layout the same keys, where they lie: К on R, В on D, Р on H, Ы on S
  # (xdotool presses the key that carries the letter in the server's key map).
  setxkbmap -layout ru || fail "setxkbmap could not set the Russian layout"
  sleep 0.5  # the program takes in the new key map
  saved=$(stamp)
  xdotool key --delay 100 Cyrillic_ka Cyrillic_ve Cyrillic_er Cyrillic_yeru
  sleep 0.5
  window_gone 'Подтверждение' || fail "К or В asked a question with no game open"
  saved_since "$saved" && fail "a move's key with no game open changed the money"
  deal_by KP_Enter
  ask Cyrillic_ka Return "Отказаться от игры за половину ставки?"
  poll 5 money_is $((game_start - 250)) || fail "К and Enter did not surrender: users.pin holds $(money_in_file)"
  note "К and Enter surrendered: users.pin holds \$$(money_in_file)"

  deal_by Return
  saved=$(stamp)
  ask Cyrillic_ve KP_Enter "Удвоить ставку?"
  poll 5 saved_since "$saved" || fail "В and keypad Enter did not double"
  expect_money $((game_start - 1000)) "the doubled stake by В"
  saved=$(stamp)
  poll 30 saved_since "$saved" || fail "the doubled game was not settled (last look: $(table_cards))"
  expect_settled 1000 1000 "В, doubled"

  deal_by Return
  if hit_by Cyrillic_er; then stand_by Cyrillic_yeru; fi
  expect_settled 500 500 "Р and Ы"
  setxkbmap -layout us

  # The Black Jack bet by keys: PageUp to the next hundred, then − a step down.
  xdotool key --delay 150 Page_Up minus
  bet=550
  deal_by Return
  if hit_by h; then stand_by s; fi
  expect_settled 550 550 "h and s at the \$550 the keys set"

  # Quit by the menu: Alt, Down into "Игра", Up round to "Выйти из игры".
  final=$(money_in_file)
  xdotool key alt
  sleep 0.3
  xdotool key --delay 150 Down Up Return
  expect_clean_exit 10 "\"Выйти из игры\" by the keyboard"
  expect_record "$vasya" 4 "$final" "after the keyboard's games"
  ;;

mistakes)
  # A hand with a costly hold, then "Советник" -> "Разбор ошибок…": the hand at
  # the top, played again and right, for no money and no hand; kept across a restart.
  start_program
  choose_new_player "Вася"
  deal_poker 5000
  mapfile -t holds < <(odds_holds $dealt)
  ((${#holds[@]} == 32)) || fail "zolvena-odds gave ${#holds[@]} holds for $dealt"
  read -r best_kept best_ev _ <<< "${holds[0]}"
  # The worst hold of the 32: the costliest mistake there is.
  read -r worst_kept worst_ev _ <<< "${holds[31]}"
  read -r _ _ all_cards <<< "$(printf '%s\n' "${holds[@]}" | awk '$1 == "11111"')"
  costly=$(awk -v b="$best_ev" -v w="$worst_ev" 'BEGIN { print ((b - w) * 100 >= 0.005) ? "yes" : "no" }')
  [[ "$costly" == yes ]] || fail "no hold of $dealt costs anything"
  for box in 0 1 2 3 4; do
    [[ "${worst_kept:box:1}" == 0 ]] && click_client $((80 + 96 * box + 40)) $((296 + 60))
  done
  focus "$window"
  saved=$(stamp)
  xdotool key Return
  poll 20 saved_since "$saved" || fail "Enter drew nothing"
  note "dealt $dealt, kept $worst_kept where $best_kept is best"
  decided() { [[ "$(sqlite3 "$app/history.sqlite" 'SELECT count(*) FROM decisions WHERE cost > 0')" == 1 ]]; }
  poll 20 decided || fail "the hold's decision was not written"
  money_before=$(money_in_file)
  cp "$pin" "$work/users.pin.before"
  hands_before=$(sqlite3 "$app/history.sqlite" 'SELECT * FROM hands ORDER BY id')

  # shellcheck disable=SC2086
  symbols=$(card_symbols $all_cards)
  listed() { "$probe" icon-name "$mistakes"; }
  # Field N (from 1) of the window's line: game | cards | played | best | cost | played right | verdict.
  field() { listed | awk -F' [|] ' -v n="$1" '{ print $n }'; }
  top_is() { [[ "$(field 1)" == "Покер" && "$(field 2)" == "$symbols" && "$(field 6)" == "$1" ]]; }
  open_mistakes
  poll 10 top_is 0 || fail "the top row is \"$(listed)\", expected the poker hand $symbols, played right 0 times"
  shot "mistakes-list"
  note "the top row: $(listed)"

  focus "$mistakes"
  xdotool key Return  # "Сыграть снова", the default button
  sleep 0.5
  for box in 0 1 2 3 4; do
    [[ "${best_kept:box:1}" == 0 ]] && xdotool key $((box + 1)) && sleep 0.1
  done
  shot "mistakes-practice"
  xdotool key Return  # "Менять", which has the focus
  right() { [[ "$(field 7)" == Верно:* && "$(field 6)" == 1 ]]; }
  poll 20 right || fail "played right, the window says \"$(listed)\""
  shot "mistakes-verdict"
  note "the verdict: $(field 7)"

  cmp -s "$work/users.pin.before" "$pin" || fail "practice changed users.pin"
  [[ "$(sqlite3 "$app/history.sqlite" 'SELECT * FROM hands ORDER BY id')" == "$hands_before" ]] \
    || fail "practice changed the hands"
  [[ "$(sqlite3 "$app/history.sqlite" 'SELECT count(*) || "|" || sum(best) FROM practice')" == "1|1" ]] \
    || fail "the practice table holds $(sqlite3 "$app/history.sqlite" 'SELECT * FROM practice')"
  note "users.pin (\$$money_before) and the hands as they were; one practice round, played best"

  close_mistakes() {
    focus "$mistakes"
    xdotool key Escape
    poll 5 window_gone 'Разбор ошибок' || fail "Escape did not close \"Разбор ошибок\""
  }
  close_mistakes
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  start_program
  choose_new_player "Вася"
  open_mistakes
  poll 10 top_is 1 || fail "after the restart the top row is \"$(listed)\", expected it played right once"
  note "after the restart the top row still counts the round: $(listed)"
  close_mistakes
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\" after the restart"
  cmp -s "$work/users.pin.before" "$pin" || fail "users.pin changed across the restart"
  ;;

training)
  # "Тренировка" ticked through "Советник". The worst hold of a dealt hand,
  # as zolvena-odds ranks them, asks first in the question box: "Нет" leaves
  # the cards, the hold, the money and users.pin as they were, and so does
  # Enter, the table's own key pressed twice; "Да" draws. After a restart the tick is still there and asks again.
  start_program
  choose_new_player "Вася"
  conf="$work/home/.config/Zolvena/Zolvena.conf"
  [[ ! -e "$conf" ]] || fail "a setting was written before anything was ticked"
  open_menu 215
  shot "training-menu"
  menu_item 240 $((menu_bar + 30))
  poll 5 grep -qx 'training=true' "$conf" || fail "\"Тренировка\" was not ticked and saved in $conf"
  ! grep -q 'hints=true' "$conf" || fail "the click ticked \"Подсказки\""
  window_gone 'Советник' || fail "\"Тренировка\" brought up the advisor"
  note "\"Тренировка\" ticked and saved in the user's config"

  # press_change: Enter on the table, and the question it asks.
  press_change() {
    focus "$window"
    xdotool key Return
    poll 5 window_shown 'Подтверждение' || fail "\"Менять\" with the hold $marks asked nothing"
    question=$(find_window 'Подтверждение')
    sleep 0.3
  }
  answer_no() {  # answer_no KEY: KEY answers "Нет"
    focus "$question"
    xdotool key "$1"
    poll 5 window_gone 'Подтверждение' || fail "$1 did not answer \"Нет\""
    # A draw would be under way by now.
    sleep 1
    [[ "$(poker_cards)" == "$marks" ]] || fail "\"Нет\" by $1 left $(poker_cards), expected $marks"
    cmp -s "$pin" "$work/pin-before" || fail "\"Нет\" by $1 changed users.pin"
    [[ "$(stamp)" == "$saved" ]] || fail "\"Нет\" by $1 saved users.pin"
    note "\"Нет\" by $1: the cards, the hold and users.pin as they were"
  }

  money=5000
  costly_hold "$money"
  money=$((money - 100))
  saved=$(stamp)
  cp "$pin" "$work/pin-before"
  press_change
  shot "training-question"
  answer_no Escape
  press_change
  answer_no Return
  press_change
  focus "$question"
  # From "Нет", the default, to "Да".
  xdotool key --delay 150 Tab Return
  poll 5 window_gone 'Подтверждение' || fail "Tab and Enter did not answer \"Да\""
  poll 20 saved_since "$saved" || fail "\"Да\" drew nothing"
  drawn=$(poker_cards)
  is_five_faces "$drawn" || fail "the drawn hand is not five faces: $drawn"
  read -r -a drawn_cards <<< "$drawn"
  for box in 0 1 2 3 4; do
    if [[ " ${held_cards[*]} " == *" $box "* ]]; then
      [[ "${drawn_cards[box]}" == "${dealt_cards[box]}" ]] || fail "card $((box + 1)) was held but changed ($dealt -> $drawn)"
    else
      [[ " $dealt " != *" ${drawn_cards[box]} "* ]] || fail "card $((box + 1)) was raised but is a dealt card ($dealt -> $drawn)"
    fi
  done
  money=$((money + 100 * $("$probe" poker-pay $drawn)))
  expect_money "$money" "\"Да\": $dealt drew $drawn"
  shot "training-drawn"

  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\""
  grep -qx 'training=true' "$conf" || fail "the tick was not kept"
  start_program
  choose_new_player "Вася"
  costly_hold "$money"
  saved=$(stamp)
  cp "$pin" "$work/pin-before"
  press_change
  note "after the restart \"Тренировка\" still asks"
  answer_no Escape
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\" in the middle of a hand"
  ;;

beside-1366 | beside-1024 | beside-2x)
  # Under a window manager (openbox), at 1366 x 768, 1024 x 768 and as a 2x
  # desktop: "Разбор ошибок", "Шансы игры" and the statistics open beside the
  # table, never over its client area where the screen has room for both; where
  # it has none they may overlap it, and go behind it when it is activated.
  command -v openbox > /dev/null || fail "openbox is missing (scripts/setup.sh installs it)"
  openbox --sm-disable > "$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
  poll 10 wm_ready || fail "openbox did not start, see $work/openbox.log"
  scale=1
  if [[ $scenario == beside-2x ]]; then
    scale=2
    app_env=(QT_SCALE_FACTOR=2)
  fi
  start_program
  type_player_name "Вася"
  poll 10 window_shown "Zolvena! Player Name: Вася" || fail "no table after the player's name"
  window=$(find_window "Zolvena! Player Name: Вася")
  table=$window
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  read -r screen_w screen_h <<< "$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')"
  # client WINDOW: its client area on the screen, "x y width height".
  client() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                                         /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'; }
  # frame WINDOW: the same with openbox's frame round it.
  frame() {
    local x y w h left right top bottom
    read -r x y w h <<< "$(client "$1")"
    read -r left right top bottom <<< "$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -dc '0-9 ,' | tr ',' ' ')"
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
  }
  # above A B: A stands above B in the window manager's stacking.
  above() {
    local order a b
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n')
    a=$(grep -nix "$(printf '0x%x' "$1")" <<< "$order" | cut -d: -f1)
    b=$(grep -nix "$(printf '0x%x' "$2")" <<< "$order" | cut -d: -f1)
    [[ -n "$a" && -n "$b" ]] && ((a > b))
  }
  # open_item KEYS TITLE: "Советник" opened by the keyboard, KEYS there, then Enter.
  open_item() {
    local keys=$1
    focus "$table"
    xdotool key alt
    sleep 0.3
    # shellcheck disable=SC2086
    xdotool key --delay 150 Right Right Right Down $keys Return
    poll 10 window_shown "$2" || fail "\"$2\" did not open"
    sleep 1  # framed and placed again by its frame
  }
  # The narrowest a window is worth reading at, in the screen's pixels, with the gap to the table.
  narrowest=$(((480 + 8) * scale))
  # From "Подсказки", the first: down to "Шансы игры…" and "Статистика…", up round to "Разбор ошибок…".
  for item in "Down:Down:Шансы игры" "Down:Down:Down:Статистика" "Up:Разбор ошибок"; do
    title=${item##*:}
    keys=${item%:*}
    open_item "${keys//:/ }" "$title"
    opened=$(find_window "$title")
    read -r tx ty tw th <<< "$(client "$table")"
    read -r fx fy fw fh <<< "$(frame "$table")"
    read -r wx wy ww wh <<< "$(frame "$opened")"
    window=$root
    shot "beside-$title"
    window=$table
    ((wx >= 0 && wy >= 0 && wx + ww <= screen_w && wy + wh <= screen_h)) \
      || fail "\"$title\" at $wx,$wy ${ww}x$wh runs off the ${screen_w}x$screen_h screen"
    ((fx >= 0 && fx + fw <= screen_w)) || fail "the table was slid off the screen to $fx"
    if ((screen_w >= fw + narrowest)); then
      ((wx >= tx + tw || wx + ww <= tx || wy >= ty + th || wy + wh <= ty)) \
        || fail "\"$title\" at $wx,$wy ${ww}x$wh covers the table's client area at $tx,$ty ${tw}x$th"
      note "\"$title\" beside the table: $wx,$wy ${ww}x$wh, the table at $tx,$ty ${tw}x$th"
    else
      xdotool windowactivate --sync "$table"
      sleep 0.5
      above "$table" "$opened" || fail "the table activated stays under \"$title\""
      note "\"$title\" over the table ($wx,$wy ${ww}x$wh); the table activated comes in front of it"
    fi
    xdotool windowactivate --sync "$opened"
    xdotool key Escape
    poll 5 window_gone "$title" || fail "Escape did not close \"$title\""
  done
  # "Выйти из игры" by the keyboard: Alt, Down into "Игра", Up round to it.
  focus "$table"
  xdotool key alt
  sleep 0.3
  xdotool key --delay 150 Down Up Return
  expect_clean_exit 10 "\"Выйти из игры\""
  ;;

file-size-limit)
  # Under a file-size limit (ulimit -f; prlimit --fsize here) a write past it
  # fails instead of ending the program. A fresh folder first: users.pin stays
  # small, the history comes to the limit within a few hands, its writes fail
  # from then on, and the game plays on. Then users.pin laid with the player's
  # record past the limit: every save of the money is told in the error box
  # as a full disk, and the file keeps what it had.
  command -v prlimit > /dev/null || fail "prlimit is missing (util-linux)"
  start_accessibility_bus
  limit=80000
  launch_with=(prlimit "--fsize=$limit" --)
  start_program
  choose_new_player "Вася"
  money=5000
  at_limit() { [[ -n "$(find "$app" -maxdepth 1 -type f -size "${limit}c")" ]]; }
  play_poker_hand() {  # play_poker_hand WHAT: a deal, the change with all five kept
    deal_poker "$money"
    saved=$(stamp)
    xdotool key Return
    saved_or_ended() { saved_since "$saved" || ! app_alive; }
    poll 20 saved_or_ended || fail "$1: Enter drew nothing: no save after the change"
    if ! app_alive; then
      local status=0
      wait "$app_pid" || status=$?
      app_pid=""
      fail "$1: the program ended with status $status in the draw"
    fi
    money=$((money - 100 + 100 * $("$probe" poker-pay $dealt)))
    expect_money "$money" "$1"
  }
  hands=0
  until at_limit; do
    ((hands < 10)) || fail "ten hands and no file of the program folder came to the limit of $limit bytes"
    hands=$((hands + 1))
    play_poker_hand "hand $hands"
  done
  note "after hand $hands $(find "$app" -maxdepth 1 -type f -size "${limit}c" -printf '%f') came to the limit"
  for extra in 1 2; do play_poker_hand "hand $((hands + extra)), past the limit"; done
  quit_through_menu
  expect_clean_exit 10 "\"Выйти из игры\" under the limit"
  expect_record "$vasya" 4 "$money" "after the quit"

  # 2858 other players first: Вася's record starts at byte 80024.
  { other_players 2858; cat "$pin"; } > "$work/laid.pin"
  cp "$work/laid.pin" "$pin"
  laid=$(stamp)
  start_program
  type_player_name "Вася"
  expect_error_box "Disk full." "Вася chosen, his record past the limit"
  poll 10 window_shown 'Zolvena \(by Mirtano\)' || fail "no table after the error box (the caption stays as it was)"
  window=$(find_window 'Zolvena \(by Mirtano\)')
  measure_window
  focus "$window"
  xdotool key Return
  expect_error_box "Disk full." "the stake of a deal"
  "$probe" close "$window"
  expect_clean_exit 10 "closed after the saves that failed"
  cmp -s "$work/laid.pin" "$pin" || fail "users.pin changed under the limit"
  [[ "$(stamp)" == "$laid" ]] || fail "users.pin was written under the limit"
  note "users.pin is as it was laid"
  ;;

kill-at-save)
  # kill -9 at the very moment users.pin saves a poker stake or a Black Jack
  # double: e2e_kill_at_write waits on inotify for the file's write and kills
  # the program then, or 50, 100 or 200 µs after. Such a kill comes after the
  # write; so both are killed at the history's first write after the key as
  # well, which comes ahead of users.pin's save, to kill within or after the
  # row's commit and before the save. Each kill is followed by a start, whose
  # reconciliation settles what the history wrote ahead against users.pin,
  # and a clean close; then sqlite3 reads the history: one row a stake
  # users.pin took, none left unconfirmed, a double users.pin never took
  # undone, a voided entry for each stake set apart, the player's rows and
  # entries in their one order stepping from 5000 to users.pin's money, and
  # no entry for money the history did not know. The statistics window is
  # read once a stake has been set apart. E2E_KILL_RUNS runs of each delay
  # at each aim (5).
  knife="$(dirname "$probe")/e2e_kill_at_write"
  [[ -x "$knife" ]] || fail "$knife is missing (it is built with e2e_probe)"
  runs=${E2E_KILL_RUNS:-5}
  [[ "$runs" =~ ^[1-9][0-9]{0,2}$ ]] || fail "E2E_KILL_RUNS is no count of runs: $runs"
  delays=(0 50 100 200)
  db="$app/history.sqlite"
  # Bound before the first start: no start then waits to take in the key map.
  name_keys=$("$probe" bindkeys "Вася")
  stakes=0    # stakes users.pin took: one row each
  voids=0     # stakes the history wrote ahead and users.pin never took
  money=5000  # what users.pin holds
  looked=0    # the statistics window read
  began=$SECONDS
  # The moments waited for here come within a few hundredths of a second.
  poll_every=0.02

  history_open() { ls -l "/proc/$app_pid/fd" 2> /dev/null | grep -q "/history.sqlite\$"; }
  # The program started and Вася chosen; the history open, so that its
  # reconciliation is over before any key or close request is taken.
  start_as_vasya() {
    local dialog
    start_program > /dev/null
    poll 15 window_shown 'Выбор игрока' || fail "no player dialog"
    dialog=$(find_window 'Выбор игрока')
    focus "$dialog"
    # shellcheck disable=SC2086
    xdotool key --delay 20 $name_keys Return
    poll 10 window_shown "Zolvena! Player Name: Вася" || fail "Вася was not chosen"
    window=$(find_window "Zolvena! Player Name: Вася")
    measure_window
    poll 10 history_open || fail "the history was not opened after the start"
    poll 5 money_is "$money" || fail "users.pin holds $(money_in_file) at the start, not $money"
    focus "$window"
  }
  restart_money() {  # "Начать заново" once the money is below $1
    ((money >= $1)) && return
    menu_game
    menu_item 80 "$(game_item_y restart)"
    poll 5 money_is 5000 || fail "\"Начать заново\" did not give 5000"
    money=5000
    focus "$window"
  }
  # The knife on FILE (users.pin unless named) with DELAY: its next write
  # kills the program. The program is let go from the shell's jobs first, so
  # that the shell does not report it killed.
  arm() {  # arm DELAY [FILE]
    disown "$app_pid"
    "$knife" "${2:-$pin}" "$app_pid" "$1" 20 > "$work/knife.out" 2> "$work/knife.err" &
    knife_pid=$!
    knife_armed() { grep -q '^armed' "$work/knife.out"; }
    poll 5 knife_armed || fail "the knife was not armed: $(cat "$work/knife.err")"
  }
  killed() {  # waits for the kill; the µs spun and taken by it in $spun and $call
    local status=0
    wait "$knife_pid" || status=$?
    ((status == 0)) || fail "the knife killed nothing (status $status): $(tr '\n' ' ' < "$work/knife.out")"
    poll 5 bash -c "! kill -0 $app_pid 2> /dev/null" || fail "the program outlived its kill"
    app_pid=""
    read -r _ spun call <<< "$(grep '^killed ' "$work/knife.out")"
  }
  # The player's rows as the kill left them, read off a copy so that nothing
  # is checkpointed or replayed before the program's own start: the count,
  # and whether the last is unconfirmed and doubled.
  peek() {
    rm -rf "$work/peek"
    mkdir "$work/peek"
    cp "$db" "$work/peek/"
    [[ ! -e "$db-wal" ]] || cp "$db-wal" "$work/peek/"
    sqlite3 -separator ' ' "$work/peek/history.sqlite" "SELECT count(*),
        ifnull((SELECT unconfirmed_from IS NOT NULL FROM hands WHERE player = 'Вася' ORDER BY id DESC LIMIT 1), 0),
        ifnull((SELECT doubled FROM hands WHERE player = 'Вася' ORDER BY id DESC LIMIT 1), 0)
        FROM hands WHERE player = 'Вася'" || fail "sqlite3 could not read the copy of the history"
  }
  # Started again (the reconciliation) and closed; then the history against users.pin.
  check_reconciled() {  # check_reconciled WHAT
    local found chain
    start_as_vasya
    "$probe" close "$window"
    expect_clean_exit 10 "$1: closed after the start" > /dev/null
    found=$(sqlite3 "$db" "SELECT count(*) FROM hands WHERE player = 'Вася'") || fail "$1: sqlite3 could not read the history"
    ((found == stakes)) || fail "$1: $found rows in the history for $stakes stakes users.pin took"
    found=$(sqlite3 "$db" "SELECT count(*) FROM hands WHERE unconfirmed_from IS NOT NULL")
    ((found == 0)) || fail "$1: $found rows still unconfirmed after the start"
    found=$(sqlite3 "$db" "SELECT count(*) FROM entries WHERE cause = 'voided'")
    ((found == voids)) || fail "$1: $found voided entries for $voids stakes set apart"
    found=$(sqlite3 "$db" "SELECT (SELECT count(*) FROM voided_hands) - (SELECT count(*) FROM entries WHERE cause = 'voided')")
    ((found == 0)) || fail "$1: the voided rows and their entries differ by $found"
    found=$(sqlite3 "$db" "SELECT group_concat(DISTINCT cause) FROM entries WHERE cause NOT IN ('restart', 'voided')")
    [[ -z "$found" ]] || fail "$1: entries for money the history did not know: $found"
    # The rows by id, each entry after the row its after_hand names, entries
    # among themselves by id: each from the money the one before left.
    chain=$(sqlite3 -separator ' ' "$db" "SELECT kind, money_after, change FROM (
          SELECT 'row' AS kind, id AS k, 0 AS e, id AS i, money_after, paid - bet * (1 + doubled) AS change
            FROM hands WHERE player = 'Вася'
          UNION ALL SELECT cause, after_hand, 1, id, money_after, amount FROM entries WHERE player = 'Вася')
        ORDER BY k, e, i" | awk -v pin="$money" -v last=5000 '
        { if ($2 - $3 != last) { print NR ": " $1 " to " $2 " by " $3 " after " last; bad = 1 } last = $2 }
        END { if (last != pin) { print "the last money " last " is not users.pin'"'"'s " pin; bad = 1 } exit bad }') \
      || fail "$1: the rows and entries do not step to users.pin's money: $(tr '\n' ';' <<< "$chain")"
  }

  # "AIM DELAY" -> runs, kills before users.pin's write, after it, kills that
  # left the row unconfirmed, and the least and most µs spun and taken by the kill.
  declare -A tally
  count_run() {  # count_run AIM DELAY SAVED AHEAD, each 0 or 1
    local r=0 b=0 a=0 h=0 slo=$spun shi=$spun clo=$call chi=$call
    [[ -z "${tally["$1 $2"]:-}" ]] || read -r r b a h slo shi clo chi <<< "${tally["$1 $2"]}"
    r=$((r + 1))
    if (($3)); then a=$((a + 1)); else b=$((b + 1)); fi
    h=$((h + $4))
    slo=$((spun < slo ? spun : slo)) shi=$((spun > shi ? spun : shi))
    clo=$((call < clo ? call : clo)) chi=$((call > chi ? call : chi))
    tally["$1 $2"]="$r $b $a $h $slo $shi $clo $chi"
  }
  tally_words() {  # tally_words AIM DELAY
    local r b a h slo shi clo chi
    read -r r b a h slo shi clo chi <<< "${tally["$1 $2"]}"
    echo "$r runs, $b kills before users.pin's write, $a after, $h leaving the row unconfirmed;" \
      "spun $slo-$shi µs, the kill took $clo-$chi µs"
  }

  # A poker deal killed at the first write of FILE after Enter.
  poker_run() {  # poker_run AIM FILE DELAY WHAT
    local rows ahead found saved
    start_as_vasya
    restart_money 100
    arm "$3" "$2"
    xdotool key Return
    killed
    read -r rows ahead _ <<< "$(peek)"
    found=$(money_in_file)
    if ((found == money - 100)); then
      saved=1
      stakes=$((stakes + 1))
      money=$found
      ((rows == stakes)) || fail "$4: users.pin took the stake, but the history had $rows rows for $stakes stakes"
    else
      ((found == money)) || fail "$4: users.pin holds $found, neither $money nor the stake's $((money - 100))"
      ((rows == stakes || rows == stakes + 1)) || fail "$4: the history had $rows rows for $stakes stakes"
      saved=0
      ahead=$((rows - stakes))
      voids=$((voids + ahead))
    fi
    count_run "$1" "$3" "$saved" "$ahead"
    check_reconciled "$4"
  }

  # The list of the statistics window, read as a screen reader reads it, and a picture of it.
  look_at_statistics() {
    local found
    start_accessibility_bus > /dev/null
    start_as_vasya
    open_menu 215
    xdotool key --delay 150 Up Up Return  # round from the top to "Статистика…"
    poll 10 window_shown 'Статистика' || fail "\"Статистика…\" showed no window titled \"Статистика\""
    statistics_read() {
      a11y window 'Статистика' > "$work/statistics.txt" 2> /dev/null && grep -qx 'Изменения денег вне раздач' "$work/statistics.txt"
    }
    poll 10 statistics_read || fail "the statistics window lists no changes of money outside hands: $(tr '\n' '|' < "$work/statistics.txt")"
    found=$(grep -cx 'Ставка не дошла до users.pin, раздача снята' "$work/statistics.txt" || true)
    ((found == voids)) || fail "the statistics window lists $found stakes set apart, not $voids"
    "$probe" shot "$(find_window 'Статистика')" "$work/shots/statistics.png"
    "$probe" close "$(find_window 'Статистика')"
    poll 5 window_gone 'Статистика' || fail "the statistics window did not close"
    "$probe" close "$window"
    expect_clean_exit 10 "closed after the statistics" > /dev/null
    app_env=()  # the later starts as before, without the bus
    note "the statistics window lists the stake set apart; its picture in $work/shots/statistics.png"
  }

  # A Black Jack game killed at the first write of FILE after its double's
  # "Да": "Игра" by Enter until a game waits for a decision (a dealt black
  # jack settles at once), then D, and Enter for the question's "Да".
  blackjack_run() {  # blackjack_run AIM FILE DELAY WHAT
    local what=$4 try stand_disabled saved rows ahead doubled found
    start_as_vasya
    # "Игра" → "Перейти в Black Jack", clicked as soon as the menu is up.
    menu_base=$(mapped_windows)
    click_menu_bar 22 9
    poll 5 at_least_mapped $((menu_base + 1)) || fail "$what: the menu \"Игра\" did not open"
    xdotool mousemove --window "$window" 80 "$(game_item_y blackjack)" click 1
    poll 5 deck_shown || fail "$what: the Black Jack table did not come up"
    focus "$window"
    for try in 1 2 3 4 5 6; do
      ((try < 6)) || fail "$what: five black jacks in a row"
      restart_money 1000  # the stake and the double
      stand_disabled=$(stand_button)
      saved=$(stamp)
      xdotool key Return
      poll 10 saved_since "$saved" || fail "$what: Enter took no stake"
      stakes=$((stakes + 1))
      money=$((money - 500))
      expect_money "$money" "$what: the stake" > /dev/null
      saved=$(stamp)
      settled_or_decision() { saved_since "$saved" || stand_button_changed "$stand_disabled"; }
      poll 30 settled_or_decision || fail "$what: the deal did not end (last look: $(table_cards))"
      saved_since "$saved" || break
      poll 10 table_settles || fail "$what: the black jack dealt did not come to rest"
      money=$(money_in_file)
    done
    arm "$3" "$2"
    xdotool key d
    poll 5 window_shown 'Подтверждение' || fail "$what: D asked nothing"
    focus "$(find_window 'Подтверждение')"
    xdotool key Return
    killed
    read -r rows ahead doubled <<< "$(peek)"
    ((rows == stakes)) || fail "$what: the history had $rows rows for $stakes stakes"
    found=$(money_in_file)
    if ((found == money - 500)); then
      saved=1
      money=$found
      ((doubled == 1)) || fail "$what: users.pin took the double before the history wrote it"
    else
      ((found == money)) || fail "$what: users.pin holds $found, neither $money nor the double's $((money - 500))"
      saved=0
      ahead=$doubled
    fi
    count_run "$1" "$3" "$saved" "$ahead"
    check_reconciled "$what"
    # A double users.pin never took is undone: the game as it was before it.
    found=$(sqlite3 "$db" "SELECT doubled || ' ' || money_after || ' ' || result FROM hands WHERE player = 'Вася'
        ORDER BY id DESC LIMIT 1")
    [[ "$found" == "$saved $money cut short" ]] \
      || fail "$what: the last game is \"$found\" (doubled, money, result), not \"$saved $money cut short\""
  }

  # ---- at the save of users.pin ---------------------------------------------------
  for delay in "${delays[@]}"; do
    for ((run = 1; run <= runs; run++)); do
      poker_run stake "$pin" "$delay" "poker, $delay µs after the stake's save, run $run"
    done
    note "poker, killed $delay µs after the stake's save: $(tally_words stake "$delay")"
  done
  for delay in "${delays[@]}"; do
    for ((run = 1; run <= runs; run++)); do
      blackjack_run double "$pin" "$delay" "Black Jack, $delay µs after the double's save, run $run"
    done
    note "Black Jack, killed $delay µs after the double's save: $(tally_words double "$delay")"
  done

  # ---- at the history's first write, ahead of users.pin's save --------------------
  # The first write after "Да" is the game's row with its "D"; the double's
  # own follows, and a kill 200 µs on falls now before it, now between it and
  # users.pin's save. Poker's first is the stake's: up to 100 µs on the kill
  # falls within its commit or after it, before the save; 200 µs on, now and
  # then after the save.
  for ((run = 1; run <= runs; run++)); do
    blackjack_run double-ahead "$db-wal" 200 "Black Jack, 200 µs after the history's first write after \"Да\", run $run"
  done
  note "Black Jack, killed 200 µs after the history's first write after \"Да\": $(tally_words double-ahead 200)"
  for delay in "${delays[@]}"; do
    for ((run = 1; run <= runs; run++)); do
      poker_run stake-ahead "$db-wal" "$delay" "poker, $delay µs after the history's first write, run $run"
      ((looked || voids == 0)) || { look_at_statistics; looked=1; }
    done
    note "poker, killed $delay µs after the history's first write: $(tally_words stake-ahead "$delay")"
  done
  ((looked)) || note "no stake was set apart, so the statistics window was not read"
  note "$stakes stakes and $voids set apart in $((SECONDS - began)) s, each kill reconciled with users.pin"
  ;;

*)
  fail "no scenario $scenario"
  ;;
esac

[[ ! -s "$work/xdg-open.log" || "$scenario" == extras ]] || fail "a viewer was started unasked"
note "passed; screenshots in $work/shots"
