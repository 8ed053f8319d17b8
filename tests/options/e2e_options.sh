#!/usr/bin/env bash
# End-to-end run of the options and player-controls dialogs in the built game
# on a virtual X screen: a game starts, the options button opens "Game
# Options", "Player Controls" opens "Vindrel- Player Controls", the
# calibration starts the joystick check program, other keys are chosen with
# the keyboard, OK writes the 162-byte control.sav with their names, and back
# in the game the new Car Right key steers the car.
#
# usage: e2e_options.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

check_pid=
cleanup() {
  [ -n "$check_pid" ] && kill "$check_pid" 2>/dev/null
  end_game_session
}
start_game_session vindrel-options-e2e-failure.png
trap cleanup EXIT

# The client corner of a window: sets WX and WY.
corner() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  WX=$X
  WY=$Y
}
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}

cd "$game_dir" || fail "no game folder $game_dir"
launch_game || fail "the playing screen did not open"
corner "$play_win"
PX=$WX
PY=$WY

# Places on the playing screen, in its client pixels.
start_x=$((PX + 504 + 12 + 26)); start_y=$((PY + 151 + 16))
options_x=$((PX + 504 + 68 + 26)); options_y=$((PY + 151 + 16))
pause_x=$((PX + 504 + 12 + 26)); pause_y=$((PY + 232 + 16))
radar_x=$((PX + 504 + 14 + 1)); radar_y=$((PY + 20 + 1))

title_pixel=$(pixel $((PX + 250)) $((PY + 200)))
click_until "$start_x" "$start_y" '[ "$(pixel $((PX + 250)) $((PY + 200)))" != "$title_pixel" ]' ||
  fail "Start Game did not start a game"

# The options button pauses the game and opens the options dialog.
click_until "$options_x" "$options_y" 'options_win=$(find_window "Game Options" 1); [ -n "$options_win" ]' ||
  fail "the options button did not open \"Game Options\""
sleep 0.5
import -window root "PNG24:$shots/vindrel-options-dialog.png"

corner "$options_win"
click_until $((WX + 32 + 44)) $((WY + 112 + 16)) \
  'controls_win=$(find_window "Vindrel- Player Controls" 1); [ -n "$controls_win" ]' ||
  fail "\"Player Controls\" did not open \"Vindrel- Player Controls\""
sleep 0.5
import -window root "PNG24:$shots/vindrel-player-controls-dialog.png"

# The calibration starts the joystick check program beside the game.
focus "$controls_win"
xdotool key alt+c
check_win=$(find_window "Joystick" 30)
[ -n "$check_win" ] || fail "\"Calibrate Joystick\" did not start the joystick check program"
import -window root "PNG24:$shots/vindrel-joystick-check.png"
check_pid=$(xdotool getwindowpid "$check_win" 2>/dev/null)
[ -n "$check_pid" ] && kill "$check_pid"
wait_until '[ -z "$(xdotool search --onlyvisible --name "^Joystick\$" 2>/dev/null)" ]' ||
  fail "the joystick check program did not go away"
check_pid=

# Other keys with the keyboard: each label's access key, then the first
# letter of the key's name in the list.
focus "$controls_win"
sleep 0.3
for pick in "alt+l j" "alt+r k" "alt+u w" "alt+d z"; do
  xdotool key $pick
  sleep 0.5
done
import -window root "PNG24:$shots/vindrel-player-controls-chosen.png"
xdotool key alt+o
wait_until '[ -z "$(xdotool search --onlyvisible --name "^Vindrel- Player Controls\$" 2>/dev/null)" ]' ||
  fail "OK did not close the player controls"

sav="$data_home/vindrel/control.sav"
wait_until '[ -f "$sav" ] && [ "$(stat -c %s "$sav")" = 162 ]' || fail "no 162-byte control.sav at $sav"
field() { dd if="$sav" bs=1 skip="$1" count=40 2>/dev/null; }
for want in "0 J" "40 K" "80 W" "120 Z"; do
  set -- $want
  [ "$(field "$1")" = "$(printf '%-40s' "$2")" ] || fail "control.sav holds \"$(field "$1")\" at $1, not \"$2\""
done
[ "$(od -An -t d2 -j 160 -N 2 "$sav" | tr -d ' ')" = 0 ] || fail "the joystick switch is not 0"

# OK closes the options; the game stays paused until the pause button.
corner "$options_win"
click_until $((WX + 32 + 44)) $((WY + 176 + 16)) \
  '[ -z "$(xdotool search --onlyvisible --name "^Game Options\$" 2>/dev/null)" ]' ||
  fail "OK did not close the options"

# Level 1 is walled below the start cell and open to the right of it.
hero_dot=$(pixel $((radar_x + 2)) $((radar_y + 2)))
beside=$(pixel $((radar_x + 12)) $((radar_y + 2)))
[ "$hero_dot" != "$beside" ] || fail "no car dot on the radar"
xdotool mousemove "$pause_x" "$pause_y" click 1
sleep 0.3
focus "$play_win"
xdotool key k
# The car runs on along the row: its dot anywhere right of the start cell.
wait_until 'import -window root -crop "70x1+$((radar_x + 7))+$((radar_y + 2))" -depth 8 txt:- 2>/dev/null |
    grep -qi "#$hero_dot"' ||
  fail "the new Car Right key did not steer the car right"
import -window root "PNG24:$shots/vindrel-options-steered.png"
echo "PASSED: options, player controls, calibration, keys saved and steering"
