#!/usr/bin/env bash
# End-to-end runs of the built game with damaged files in its folders, on a
# virtual X screen: each damaged file gives a clear message, and the game
# stays usable with no car lost and no file damaged.
#   a song cut to its first 14 bytes: the toolkit's error, the game plays on
#     and ends normally (it used to freeze at the end);
#   a level file cut short: one message, the game stopped at the title, no
#     game-over box however long one waits, nothing saved;
#   a saved game whose score and extra-car step cannot go together: refused,
#     put aside, and a new game starts at level 1;
#   an effect of 11 MB at 1000 Hz: refused at start-up with the toolkit's error;
#   a link named savegame.vd to another file: not offered, and the save
#     replaces the link with a file of its own; the other file is kept.
#
# usage: e2e_damaged.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

work=$(mktemp -d)
game_pid=
stop_game_process() {  # the game may not end on SIGTERM alone: SIGKILL after 5 s
  if [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=
}
cleanup() {
  stop_game_process
  stop_x
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

case_name=start
fail() {
  echo "FAILED ($case_name): $*"
  import -window root "PNG24:$shots/vindrel-damaged-$case_name-failure.png" 2>/dev/null
  exit 1
}

start_x
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

wait_until() {  # polls a condition for up to $2 seconds (20)
  local tries=$((${2:-20} * 10))
  for _ in $(seq "$tries"); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
# A visible window named Vindrel other than the playing screen: a message box.
vindrel_box() {
  xdotool search --onlyvisible --name '^Vindrel$' 2>/dev/null | grep -vx "${play_win:-none}" | head -1
}
box_text_shot() { import -window root "PNG24:$shots/vindrel-damaged-$case_name.png" 2>/dev/null; }
# Keys go to the focused window through XTEST, as a keyboard's would: a key
# sent to another window is an event Qt may not take.
send_key() {  # window key
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null
  sleep 0.3
  xdotool key "$2" 2>/dev/null
}
press_return_in() { send_key "$1" Return; }
answer_box() {  # waits for a box with this title, presses Return in it
  local box
  box=$(find_window "$1" 20)
  [ -n "$box" ] || fail "no box titled \"$1\""
  press_return_in "$box"
  wait_until "[ -z \"\$(xdotool search --onlyvisible --name '^$1\$' 2>/dev/null)\" ]" 10 ||
    fail "the box \"$1\" did not close"
}
answer_vindrel_box() {  # waits for a box named Vindrel beside the playing screen
  local box=
  wait_until 'box=$(vindrel_box); [ -n "$box" ]' 20 || fail "no message box: $1"
  box_text_shot
  press_return_in "$box"
  wait_until '! xdotool search --onlyvisible --name "^Vindrel\$" 2>/dev/null | grep -qx "$box"' 10 ||
    fail "the box did not close: $1"
}

# A fresh copy of the game's folder and an empty data folder for each case.
fresh_game() {
  stop_game_process
  rm -rf "$work/VINDO" "$work/data"
  cp -r "$game_dir" "$work/VINDO"
  mkdir -p "$work/data"
  export XDG_DATA_HOME="$work/data"
}
save="$work/data/vindrel/savegame.vd"

start_game() {  # starts the game and waits for the playing screen
  cd "$work/VINDO" || fail "no game folder"
  launch_game || fail "the playing screen did not open"
  cd - >/dev/null
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$play_win")"
  start_x=$((X + 504 + 12 + 26)); start_y=$((Y + 151 + 16))
  radar_x=$((X + 504 + 14 + 1)); radar_y=$((Y + 20 + 1))
  title_pixel=$(pixel $((X + 250)) $((Y + 200)))
}
game_started() { [ "$(pixel $((X + 250)) $((Y + 200)))" != "$title_pixel" ]; }
# Start Game has answered: a box came up or the game runs.
start_answered() { [ -n "$(vindrel_box)" ] || find_box "Restore Game" 0 >/dev/null || game_started; }
click_start() { click_until "$start_x" "$start_y" start_answered || fail "Start Game did not answer"; }
shows_title() { [ "$(pixel $((X + 250)) $((Y + 200)))" = "$title_pixel" ]; }
car_steers() {  # the top row of level 1 is open road right of the start
  local hero
  hero=$(pixel $((radar_x + 2)) $((radar_y + 2)))
  send_key "$play_win" Right
  # The car runs on along the row: its dot anywhere right of the start cell.
  wait_until 'import -window root -crop "70x1+$((radar_x + 7))+$((radar_y + 2))" -depth 8 txt:- 2>/dev/null |
    grep -qi "#$hero"' 10
}
quit_game() {  # Esc, Yes to quit, then $1 (Return: Yes, n: No; Esc does nothing on a Yes/No box) to the save question
  local tries
  for tries in 1 2 3; do  # a key sent while the load still runs may be missed
    send_key "$play_win" Escape
    [ -n "$(find_window "Quit Current Game" 5)" ] && break
  done
  answer_box "Quit Current Game"
  # The save question, then the game-over message. On a busy machine a key's
  # release can come late enough to repeat it, so a box may be gone before it
  # is seen: the game is done once it shows its title with no box left.
  local box= calm=0
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name '^Save Game$' 2>/dev/null | head -1)
    if [ -n "$box" ]; then
      send_key "$box" "$1"
      calm=0
    fi
    box=$(vindrel_box)
    if [ -n "$box" ]; then
      box_text_shot
      press_return_in "$box"
      calm=0
    fi
    if shows_title; then calm=$((calm + 1)); else calm=0; fi
    [ "$calm" -ge 20 ] && return 0
    sleep 0.1
  done
  fail "the game did not end after the quit"
}

# Every case by default; E2E_CASES="level link" runs those alone.
wanted() { [ -z "${E2E_CASES:-}" ] || [[ " $E2E_CASES " == *" $1 "* ]]; }

# --- a song cut to 14 bytes ------------------------------------------------
case_name=song
if wanted song; then
fresh_game
printf '\x4d\x54\x68\x64\x00\x00\x00\x06\x00\x01\x00\x05\x01\xe0' >"$work/VINDO/episode.mid"
start_game
click_start
answer_vindrel_box "the song's error"
wait_until game_started || fail "no game after the song's error"
car_steers || fail "the car does not steer after the song's error"
quit_game n
kill -0 "$game_pid" 2>/dev/null || fail "the game is gone"
echo "song: refused with a message, the game played and ended"
fi

# --- a level file cut short ------------------------------------------------
case_name=level
if wanted level; then
fresh_game
head -c 1000 "$game_dir/episode1.dat" >"$work/VINDO/episode1.dat"
start_game
click_start
answer_vindrel_box "the level's message"
wait_until shows_title 10 || fail "the title picture is not shown"
sleep 10  # the enemy cars used to take every car within ten seconds
[ -z "$(vindrel_box)" ] || fail "another box came: the game went on"
send_key "$play_win" Escape
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Quit Current Game$' 2>/dev/null)" ] ||
  fail "Esc offered to quit a game that is not running"
[ ! -e "$save" ] || fail "a saved game was written"
cmp -s <(head -c 1000 "$game_dir/episode1.dat") "$work/VINDO/episode1.dat" || fail "the level file changed"
echo "level: one message, the game stopped, no car lost, nothing saved"
fi

# --- a saved game that play cannot reach -----------------------------------
case_name=savegame
if wanted savegame; then
fresh_game
mkdir -p "$(dirname "$save")"
{
  printf '\x78\xfd\xff\x7f\x03\x00\x02\x00\x04\x00\xff\xff\xff\x7f'  # score 2147483000, level 3, stage 2, 4 cars, step 2^31-1
  printf '\x02\x00\x01\x00\x04\x00\x00\x00'                          # one untaken flag at (2, 1)
  head -c 80 /dev/zero
  printf '\x00\x00\x01\x00\x00\x00\x00\x00'                          # last 0, 1 left, 0 taken
} >"$save"
cp "$save" "$work/bad-record"
start_game
click_start
answer_box "Restore Game"
wait_until game_started || fail "no new game after the damaged saved game"
cmp -s "$work/bad-record" "$work/data/vindrel/savegame.bad" || fail "the damaged record was not put aside"
[ ! -e "$save" ] || fail "the damaged saved game is still offered"
car_steers || fail "the new game does not steer"
echo "saved game: refused, put aside, a new game at level 1"
fi

# --- an effect of 11 MB at 1000 Hz -----------------------------------------
case_name=effect
if wanted effect; then
fresh_game
{
  printf 'RIFF\xe4\xd8\xa7\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\xe8\x03\x00\x00\xe8\x03\x00\x00\x01\x00\x08\x00'
  printf 'data\xc0\xd8\xa7\x00'  # 11000000 bytes
  head -c 11000000 /dev/zero | tr '\0' '\200'
} >"$work/VINDO/sonar.wav"
cd "$work/VINDO" || fail "no game folder"
started=$(date +%s)
./vindrel >/dev/null 2>&1 &
game_pid=$!
cd - >/dev/null
play_win=none
answer_vindrel_box "the effect's error"
[ $(($(date +%s) - started)) -lt 20 ] || fail "start-up took $(($(date +%s) - started)) s"
first_win=$(find_title_window 20)
[ -n "$first_win" ] || fail "the game opened no window after the box"
rss=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status")
[ "${rss:-0}" -lt 400000 ] || fail "start-up took ${rss} kB of memory"
echo "effect: refused at start-up with a message (peak ${rss} kB)"
fi

# --- a link named savegame.vd ----------------------------------------------
case_name=link
if wanted link; then
fresh_game
mkdir -p "$(dirname "$save")"
printf 'keep every byte of this file %.0s' $(seq 10) >"$work/precious.txt"
cp "$work/precious.txt" "$work/precious.orig"
ln -s "$work/precious.txt" "$save"
start_game
click_start
answer_box "Restore Game"  # what the link points at is no saved game
wait_until game_started || fail "no game"
car_steers || fail "the car does not steer"
quit_game Return
wait_until '[ -f "$save" ] && [ ! -L "$save" ]' 10 || fail "the saved game did not replace the link"
[ "$(stat -c %s "$save")" = 110 ] || fail "the saved game is not 110 bytes"
cmp -s "$work/precious.txt" "$work/precious.orig" || fail "the link's target was written"
echo "link: the save replaced the link, its target kept"
fi

echo "PASSED: damaged files give messages and the game stays usable"
