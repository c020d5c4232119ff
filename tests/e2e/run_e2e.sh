#!/usr/bin/env bash
# Plays the installed program in a private X server, from outside, the way a
# user would: xdotool for the keyboard and the mouse, e2e_probe for reading
# the cards off the screen and for the window manager's close request.
#
#   run_e2e.sh SCENARIO BUILD_DIR PROBE WORK_DIR
#
# SCENARIO: play | extras | screen | advisor | close-in-shoe-fill | close-in-deal-flicker | close-in-modal-dialog.
# WORK_DIR is emptied and keeps the program folder, the logs and the
# screenshots of the run for whoever wants to look at them.
set -euo pipefail
# The script's own tools read and type Cyrillic, whatever the caller's locale.
export LC_ALL=C.UTF-8
unset LANGUAGE

scenario=$1
build_dir=$2
probe=$3
work=$4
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
cmake --install "$build_dir" --prefix "$app" > "$work/install.log" \
  || fail "cmake --install failed (is the build complete?), see $work/install.log"
[[ -x "$app/zolvena" && -f "$app/cards/back.bmp" && -f "$app/bjack.txt" && -f "$app/README.md" ]] \
  || fail "the installed folder lacks the program or its files"
[[ -f "$app/zolvena-sound.so" && -f "$app/zolvena-statistics.so" && -x "$app/zolvena-odds" ]] \
  || fail "the installed folder lacks the sound or statistics module, or zolvena-odds"
[[ ! -e "$pin" ]] || fail "a fresh program folder already holds users.pin"

# ---- a private X server --------------------------------------------------------
xvfb_pid=""
app_pid=""
cleanup() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}
trap cleanup EXIT

# A cookie keeps other clients off this server; -displayfd picks a free display.
export XAUTHORITY="$work/xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: > "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
exec {display_fd}> "$work/display"
Xvfb -displayfd "$display_fd" -auth "$XAUTHORITY" -nolisten tcp -screen 0 1024x768x24 \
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

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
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

# ---- start and the player's name ---------------------------------------------------
start_program() {
  # Nothing of the caller's environment but what a bare session has: no
  # locale at all, so the program must see to its own UTF-8 titles.
  (
    cd "$work"
    exec env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH="$work/bin:$PATH" \
      DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" QT_QPA_PLATFORM=xcb \
      LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
      ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
      "$app/zolvena" > "$work/zolvena.log" 2>&1
  ) &
  app_pid=$!
  note "started the installed program on $DISPLAY"
}

# Types NAME (UTF-8) into the player dialog and presses Enter; waits for the caption.
choose_new_player() {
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
  poll 10 window_shown "Zolvena! Player Name: $1" \
    || fail "no window titled \"Zolvena! Player Name: $1\" (titles: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
  window=$(find_window "Zolvena! Player Name: $1")
  measure_window
  focus "$window"
  note "the window names the player $1; menu bar $menu_bar px"
  poll 5 test -f "$pin" || fail "no users.pin after the player was chosen"
}

# ---- the games -----------------------------------------------------------------------
deal_poker() {  # Enter deals; returns when the deal is over, the hand in $dealt
  local before=$1 saved hint
  hint=$(status_line)
  saved=$(stamp)
  xdotool key Return
  poll 10 saved_since "$saved" || fail "Enter dealt nothing: the stake was not saved"
  expect_money $((before - 100)) "the poker stake"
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
  [[ "$version" == 1 ]] || fail "history.sqlite is of version $version"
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

*)
  fail "no scenario $scenario"
  ;;
esac

[[ ! -s "$work/xdg-open.log" || "$scenario" == extras ]] || fail "a viewer was started unasked"
note "passed; screenshots in $work/shots"
