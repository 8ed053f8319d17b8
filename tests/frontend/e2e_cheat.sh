#!/usr/bin/env bash
# End-to-end run of the cheat-code dialog in the built game on a virtual X
# screen: during a game F6 opens "You Cheater"; the level-jump code for level
# 25, stage 3 typed with Enter jumps there and the status strip shows 25 and
# 3; Esc, Yes (quit) and Yes (save) then write the saved game at level 25,
# stage 3. A screenshot of the dialog is kept.
#
# usage: e2e_cheat.sh <game folder> <folder for the screenshots> <strip probe>
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are not installed.
set -u

game_dir=$1
shots=$2
probe=$3
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools
command -v compare >/dev/null 2>&1 || { echo "SKIPPED: compare is not installed"; exit 77; }

start_game_session vindrel-cheat-failure.png
work=$(mktemp -d)  # the strip pictures compared
cleanup() {
  end_game_session
  rm -rf "$work"
}
trap cleanup EXIT

wait_until() {  # polls a condition for up to $2 seconds (20)
  local i
  for i in $(seq $((${2:-20} * 5))); do
    eval "$1" && return 0
    sleep 0.2
  done
  return 1
}
# Prints a visible window with this exact name other than the window $2.
other_window() {
  local w
  for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$w" != "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}
visible() {  # the window $1 is still shown
  xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$1"
}
answer_box() {  # waits for a box titled $1 (not the playing screen) and presses Return in it
  box_title=$1 box=
  wait_until 'box=$(other_window "$box_title" "$play_win")' 20 || fail "no box titled \"$1\""
  # A box may take a moment to accept keys once shown: Return again while it stays.
  local try
  for try in 1 2 3 4 5; do
    focus "$box"
    wait_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ]' 5
    xdotool key Return
    wait_until '! visible "$box" "^$box_title\$"' 4 && return 0
  done
  fail "the box titled \"$1\" did not take Return"
}

# The status strip on the screen (client 0,400, clipped by the window; its top
# two rows pass under the right panel, checked on their own below) against the probe's drawing of the
# strip with level $1 and stage $2.
strip_shows() {
  local w=$((WIDTH < 644 ? WIDTH : 644)) h=$((HEIGHT - 402 < 62 ? HEIGHT - 402 : 62))
  "$probe" "$1" "$2" "$work/expected.png" >/dev/null 2>&1 || return 1
  import -window root -crop "${w}x${h}+${X}+$((Y + 402))" +repage "PNG24:$work/shown.png" 2>/dev/null
  convert "$work/expected.png" -crop "${w}x${h}+0+2" +repage "PNG24:$work/expected-cut.png"
  [ "$(compare -metric AE "$work/shown.png" "$work/expected-cut.png" null: 2>&1)" = 0 ]
}

cd "$game_dir" || fail "no game folder $game_dir"
launch_game || fail "the playing screen did not open"
eval "$(xdotool getwindowgeometry --shell "$play_win")"  # X, Y, WIDTH, HEIGHT of the client

# Start Game, on the right panel.
title_pixel=$(pixel $((X + 250)) $((Y + 200)))
click_until $((X + 504 + 12 + 26)) $((Y + 151 + 16)) '[ "$(pixel $((X + 250)) $((Y + 200)))" != "$title_pixel" ]' ||
  fail "Start Game did not start a game"
# The comparison itself is checked first, on the strip of level 1, stage 1.
wait_until 'strip_shows 1 1' || fail "the status strip does not show level 1, stage 1"
# The strip lies over the track window's bottom rows: its top two rows show
# above the track (client x 0..503, y 400..401), whichever way frames go.
strip_top_rows_shown() {
  "$probe" 1 1 "$work/expected.png" >/dev/null 2>&1 || return 1
  import -window root -crop "504x2+${X}+$((Y + 400))" +repage "PNG24:$work/top.png" 2>/dev/null
  convert "$work/expected.png" -crop "504x2+0+0" +repage "PNG24:$work/top-expected.png"
  [ "$(compare -metric AE "$work/top.png" "$work/top-expected.png" null: 2>&1)" = 0 ]
}
wait_until strip_top_rows_shown || fail "the track window covers the status strip's top rows"

focus "$play_win"
xdotool key F6
wait_until 'dialog=$(find_window "You Cheater" 1); [ -n "$dialog" ]' || fail "F6 did not open \"You Cheater\""
focus "$dialog"
xdotool type --delay 40 MIVWAX2503
sleep 0.2
import -window root "PNG24:$shots/vindrel-cheat-dialog.png"
xdotool key Return
wait_until '[ -z "$(xdotool search --onlyvisible --name "^You Cheater\$" 2>/dev/null)" ]' ||
  fail "Enter did not close the dialog after the level jump"
wait_until 'strip_shows 25 3' || fail "the status strip does not show level 25, stage 3"
import -window root "PNG24:$shots/vindrel-cheat-level25.png"

focus "$play_win"
xdotool key Escape
answer_box "Quit Current Game"  # Yes: quit
answer_box "Save Game"          # Yes: save
save="$data_home/vindrel/savegame.vd"
wait_until '[ -f "$save" ]' || fail "no saved game at $save"
[ "$(stat -c %s "$save")" = 110 ] || fail "the saved game is not 110 bytes"
fields=$(od -An -t d2 -j 4 -N 4 "$save" | tr -s ' ')
[ "$fields" = " 25 3" ] || fail "saved level and stage are \"$fields\", not 25 3"
answer_box "Vindrel"  # the game-over message
echo "PASSED: F6, level jump to 25/3 shown on the strip, saved at level 25, stage 3"
