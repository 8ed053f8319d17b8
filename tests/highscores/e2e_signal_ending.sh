#!/usr/bin/env bash
# End-to-end run of a logout or kill at the end of a won game, on a virtual X
# screen: the game runs from a copy of its folder whose last level is an open
# track with one flag, one cell below the car's start; a saved game on the
# last stage of it is restored and won. A SIGTERM while the winner window is
# up, and in a second run while the name box is up with a name half typed,
# ends the game with status 0 and leaves the high-score table without an
# entry.
#
# usage: e2e_signal_ending.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

start_game_session vindrel-signal-ending-failure.png

# A copy of the game whose level 25 ("fishbut1.dat") is all road but for one
# flag at (0, 1): the saved game's flags must be its track's.
game_copy="$data_home/game"
cp -r "$game_dir" "$game_copy" || fail "cannot copy the game folder $game_dir"
{
  for cell in $(seq 0 479); do
    if [ "$cell" = 20 ]; then
      printf '\x04\x00\x02\x00\x04\x00'  # (0, 1): a flag of the theme's tile column
    else
      printf '\x04\x00\x00\x00\x01\x00'  # road
    fi
  done
} >"$game_copy/fishbut1.dat" && [ "$(stat -c %s "$game_copy/fishbut1.dat")" = 2880 ] ||
  fail "cannot write the one-flag level"

# Level 25, stage 3, 5 cars and 12345 points; its one flag, at (0, 1), still
# to take: a record the game could write.
mkdir -p "$data_home/vindrel"
save="$data_home/vindrel/savegame.vd"
{
  printf '\x39\x30\x00\x00\x19\x00\x03\x00\x05\x00\x01\x00\x00\x00'  # score, level, stage, cars, extra-car step
  printf '\x00\x00\x01\x00\x04\x00\x00\x00'                          # flag 0: (0, 1), untaken
  head -c 80 /dev/zero                                                # the rest of the flag list
  printf '\x00\x00\x01\x00\x00\x00\x00\x00'                          # last flag 0, 1 left, 0 taken
} >"$save" && [ "$(stat -c %s "$save")" = 110 ] || fail "cannot write the saved game"
table="$data_home/vindrel/hspoints.dat"

# The winner window: shown once the car has taken the last flag. The car
# starts on (0, 0) heading left; Down takes it onto the flag. An enemy car
# may wreck it first, which restarts the stage: Down again until the window
# shows.
win_game() {
  local deadline=$((SECONDS + 120))
  winner=
  while [ -z "$winner" ]; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    focus_window "$play_win" 5 && xdotool key Down
    winner=$(find_window "Winning Form" 3)
  done
}

# Starts the game, restores the saved game and wins it.
start_and_win() {
  launch_game || fail "the playing screen did not open"
  eval "$(xdotool getwindowgeometry --shell "$play_win")"
  local title_pixel
  title_pixel=$(pixel $((X + 250)) $((Y + 200)))
  click_until $((X + 504 + 12 + 26)) $((Y + 151 + 16)) 'find_box "Restore Game" 0 >/dev/null' ||
    fail "Start Game did not offer the saved game"
  answer_box "Restore Game"  # Yes: the saved game on the last stage
  wait_until '[ "$(pixel $((X + 250)) $((Y + 200)))" != "$title_pixel" ]' ||
    fail "the restored game did not start"
  win_game || fail "the winner window did not show"
}

# Sends SIGTERM to the game and checks that it ends with status 0 and that
# the table holds no entry (missing, or nothing but zero bytes).
terminate_and_check() {
  kill -TERM "$game_pid"
  wait_until '! kill -0 "$game_pid" 2>/dev/null' || fail "the game did not end on SIGTERM ($1)"
  wait "$game_pid"
  local status=$?
  game_pid=
  [ "$status" = 0 ] || fail "the game ended with status $status on SIGTERM ($1)"
  if [ -e "$table" ] && [ -n "$(tr -d '\0' <"$table")" ]; then
    fail "SIGTERM $1 wrote a high score: $(tr -d '\0' <"$table" | head -c 60)"
  fi
}

cd "$game_copy" || fail "no game folder $game_copy"

start_and_win
import -window root "PNG24:$shots/vindrel-signal-winner.png"
terminate_and_check "during the winner window"

# The saved game is offered again: this time the name box comes up.
start_and_win
eval "$(xdotool getwindowgeometry --shell "$winner")"
click_until $((X + 320)) $((Y + 240)) 'name_box=$(find_box "ENTER NAME-High Score" 0)' ||
  fail "no name box after the winner window"
focus_window "$name_box" || fail "the name box never took the keyboard focus"
xdotool type --delay 40 "spe"
import -window root "PNG24:$shots/vindrel-signal-namebox.png"
terminate_and_check "during the name box"
echo "PASSED: SIGTERM during the winner window and the name box: status 0, no score entered"
