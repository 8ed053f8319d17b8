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

start_game_session vindrel-e2e-failure.png

cd "$game_dir" || fail "no game folder $game_dir"
launch_game || fail "the playing screen did not open"
eval "$(xdotool getwindowgeometry --shell "$play_win")"  # X, Y: the client's corner

# Places on the playing screen, in its client pixels.
start_x=$((X + 504 + 12 + 26)); start_y=$((Y + 151 + 16))
radar_x=$((X + 504 + 14 + 1)); radar_y=$((Y + 20 + 1))
view_x=$((X + 250)); view_y=$((Y + 200))

# The title picture, once the window has painted it.
title_pixel=$(steady_pixel "$view_x" "$view_y") || fail "the playing screen shows no steady picture"
import -window root "PNG24:$shots/vindrel-e2e-start.png"

focus_window "$play_win" || fail "the playing screen never took the keyboard focus"
click_until "$start_x" "$start_y" '[ "$(pixel "$view_x" "$view_y")" != "$title_pixel" ]' ||
  fail "Start Game did not start a game"

# The car starts in the top-left cell; two cells to the right is open road. Its radar dot there shows the radar's background until the car arrives.
radar_at() { pixel $((radar_x + $1)) $((radar_y + $2)); }
wait_until '[ -n "$(radar_at 2 2)" ] && [ "$(radar_at 2 2)" != "$(radar_at 12 2)" ]' ||
  fail "no car dot on the radar"
hero_dot=$(radar_at 2 2)
import -window root "PNG24:$shots/vindrel-e2e-level1.png"
# The car runs on along the row once steered: look for its dot anywhere in
# the row to the right of the start cell, not at one cell it soon passes.
right_of_start() {
  import -window root -crop "70x1+$((radar_x + 7))+$((radar_y + 2))" -depth 8 txt:- 2>/dev/null |
    grep -qi "#$hero_dot"
}
xdotool key Right
wait_until right_of_start || fail "the Right key did not steer the car right"
import -window root "PNG24:$shots/vindrel-e2e-steered.png"

xdotool key Escape
answer_box "Quit Current Game"   # Yes: quit
answer_box "Save Game"           # Yes: save
answer_box "Vindrel"             # the game-over message, not the playing screen
wait_until '[ "$(pixel "$view_x" "$view_y")" = "$title_pixel" ]' ||
  fail "the ended game does not show the title picture"

save="$data_home/vindrel/savegame.vd"
wait_until '[ -f "$save" ]' || fail "no saved game at $save"
[ "$(stat -c %s "$save")" = 110 ] || fail "the saved game is not 110 bytes"
fields=$(od -An -t d2 -j 4 -N 6 "$save" | tr -s ' ')
[ "$fields" = " 1 1 5" ] || fail "saved level, stage and cars are \"$fields\", not 1 1 5"

click_until "$start_x" "$start_y" 'box=$(find_box "Restore Game" 0)' ||
  fail "the next new game did not offer the saved game"
import -window root "PNG24:$shots/vindrel-e2e-restore.png"
echo "PASSED: start, steer, quit with save, saved game offered"
