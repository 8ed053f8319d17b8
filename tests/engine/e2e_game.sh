#!/usr/bin/env bash
# End-to-end run of the built game on a virtual X screen, played with the
# mouse and keyboard as a person would: the playing screen opens (through
# the title window), Start Game starts level 1, the arrow keys steer the car,
# Esc with Yes to quit and Yes to save writes the saved game, and the next
# new game offers it.
#
# usage: e2e_game.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

data_home=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  stop_x
  wait 2>/dev/null
  rm -rf "$data_home"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  import -window root "PNG24:$shots/vindrel-e2e-failure.png" 2>/dev/null
  exit 1
}

start_x 150 199
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data_home"

wait_until() {  # polls a condition for up to 15 s
  for _ in $(seq 150); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
answer_box() {  # waits for a message box with this title and presses Return in it
  # Boxes may share the playing screen's name: the box is another window.
  local box= id
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [ "$id" != "$win" ] && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.2
  done
  [ -n "$box" ] || fail "no box titled \"$1\""
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  sleep 0.3
  # To the focused window without naming it: a box that closes on the press
  # would make a named window's release fail and leave Return held down.
  xdotool key Return
  sleep 0.5
}

cd "$game_dir" || fail "no game folder $game_dir"
launch_game || fail "the playing screen did not open"
win=$play_win
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y: the client's corner
import -window root "PNG24:$shots/vindrel-e2e-start.png"

# Places on the playing screen, in its client pixels.
start_x=$((X + 504 + 12 + 26)); start_y=$((Y + 151 + 16))
radar_x=$((X + 504 + 14 + 1)); radar_y=$((Y + 20 + 1))

title_pixel=$(pixel $((X + 250)) $((Y + 200)))
xdotool mousemove "$start_x" "$start_y" click 1
wait_until '[ "$(pixel $((X + 250)) $((Y + 200)))" != "$title_pixel" ]' || fail "Start Game did not start a game"
sleep 0.5
import -window root "PNG24:$shots/vindrel-e2e-level1.png"

# The car starts in the top-left cell; two cells to the right is open road.
# Its radar dot there shows the radar's background until the car arrives.
hero_dot=$(pixel $((radar_x + 2)) $((radar_y + 2)))
beside=$(pixel $((radar_x + 12)) $((radar_y + 2)))
[ "$hero_dot" != "$beside" ] || fail "no car dot on the radar"
xdotool key Right
wait_until '[ "$(pixel $((radar_x + 12)) $((radar_y + 2)))" = "$hero_dot" ]' ||
  fail "the Right key did not steer the car right"
import -window root "PNG24:$shots/vindrel-e2e-steered.png"

xdotool key Escape
answer_box "Quit Current Game"   # Yes: quit
answer_box "Save Game"           # Yes: save
answer_box "Vindrel"             # the game-over message
wait_until '[ "$(pixel $((X + 250)) $((Y + 200)))" = "$title_pixel" ]' ||
  fail "the ended game does not show the title picture"

save="$data_home/vindrel/savegame.vd"
wait_until '[ -f "$save" ]' || fail "no saved game at $save"
[ "$(stat -c %s "$save")" = 110 ] || fail "the saved game is not 110 bytes"
fields=$(od -An -t d2 -j 4 -N 6 "$save" | tr -s ' ')
[ "$fields" = " 1 1 5" ] || fail "saved level, stage and cars are \"$fields\", not 1 1 5"

xdotool mousemove "$start_x" "$start_y" click 1
box=$(find_window "Restore Game" 10)
[ -n "$box" ] || fail "the next new game did not offer the saved game"
import -window root "PNG24:$shots/vindrel-e2e-restore.png"
echo "PASSED: start, steer, quit with save, saved game offered"
