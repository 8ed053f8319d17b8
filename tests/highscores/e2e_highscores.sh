#!/usr/bin/env bash
# End-to-end run of the high scores in the built game on a virtual X screen:
# a saved game with a score is restored and quit with Esc, the game asks for
# a name in its input box, the name is typed, the table file holds it first
# in upper case, and the table window shows; its OK button closes it and the
# playing screen's high-score button shows it again.
#
# usage: e2e_highscores.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

start_game_session vindrel-highscores-failure.png

# A visible window of this name other than the playing screen (boxes share
# the game's name with it); waits up to 15 s.
find_box() {
  local id
  for _ in $(seq 75); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [ "$id" != "$play_win" ] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}
# Focuses the box and presses keys in it. The keys go to the focused window
# without naming it: a box that closes on the press would make a named
# window's release fail and leave the key held down.
keys_to_box() {
  local box=$1
  shift
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  wait_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ]' 5
  xdotool key "$@"
}
answer_box() {  # presses Return in the box titled $1 and waits until it is gone
  local title=$1 box
  box=$(find_box "$title") || fail "no box titled \"$title\""
  keys_to_box "$box" Return
  wait_until '! xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$box"' 15 ||
    fail "the box \"$title\" stayed open"
}
# The high-score window: the game's visible window of its client size.
table_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    [ "$WIDTH" = 451 ] && [ "$HEIGHT" = 275 ] && { echo "$id"; return 0; }
  done
  return 1
}

# A saved game at level 1, stage 1 with 5 cars and 12345 points, and every
# flag of the level still to take: a record the game could write. The flags
# are those of the shipped level file, as the level reader lists them.
mkdir -p "$data_home/vindrel"
save="$data_home/vindrel/savegame.vd"
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8)))"; }
flags=$(od -An -v -t d2 -w6 "$game_dir/episode1.dat" |
  awk '$3 == 4 || $3 == 6 { i = NR - 1; print i % 20, int(i / 20), $3 }' | head -n 11)
count=$(echo "$flags" | grep -c .)
[ "$count" -ge 1 ] || fail "no flag in $game_dir/episode1.dat"
{
  printf '\x39\x30\x00\x00\x01\x00\x01\x00\x05\x00\x01\x00\x00\x00'  # score, level, stage, cars, extra-car step
  echo "$flags" | while read -r column row type; do                 # the flags, untaken
    le16 "$column"; le16 "$row"; le16 "$type"; le16 0
  done
  head -c $((88 - 8 * count)) /dev/zero                               # the rest of the flag list
  le16 $((count - 1)); le16 "$count"; le16 0; le16 0                  # last flag, left, taken, double
} >"$save" && [ "$(stat -c %s "$save")" = 110 ] || fail "cannot write the saved game"

cd "$game_dir" || fail "no game folder $game_dir"
launch_game || fail "the playing screen did not open"
eval "$(xdotool getwindowgeometry --shell "$play_win")"
px=$X; py=$Y
start_x=$((px + 504 + 12 + 26)); start_y=$((py + 151 + 16))
scores_x=$((px + 504 + 12 + 26)); scores_y=$((py + 192 + 16))

title_pixel=$(pixel $((px + 250)) $((py + 200)))
click_until "$start_x" "$start_y" 'find_box "Restore Game" 0 >/dev/null' ||
  fail "Start Game did not offer the saved game"
answer_box "Restore Game"            # Yes: the saved game with its score
wait_until '[ "$(pixel $((px + 250)) $((py + 200)))" != "$title_pixel" ]' ||
  fail "the restored game did not start"

keys_to_box "$play_win" Escape
answer_box "Quit Current Game"       # Yes: quit
answer_box "Save Game"               # Yes: save
answer_box "Vindrel"                 # the game-over message

name_box=$(find_box "ENTER NAME-High Score") || fail "no name box after a high score"
xdotool windowactivate --sync "$name_box" 2>/dev/null || xdotool windowfocus --sync "$name_box"
wait_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$name_box" ]' 5
import -window root "PNG24:$shots/vindrel-highscores-namebox.png"
xdotool type --delay 40 "speedy ace"
xdotool key Return

table="$data_home/vindrel/hspoints.dat"
wait_until '[ -f "$table" ] && [ "$(stat -c %s "$table")" = 230 ]' || fail "no 230-byte table at $table"
first=$(head -c 15 "$table")
[ "$first" = "SPEEDY ACE     " ] || fail "the first entry's name is \"$first\""
points=$(od -An -t d4 -j 15 -N 4 "$table" | tr -d ' ')
[ "$points" = 12345 ] || fail "the first entry's points are $points"
[ -f "$data_home/vindrel/hspoints.bck" ] || fail "no backup of the previous table"
[ ! -e "$data_home/vindrel/tmppoints.dat" ] || fail "the new table was left beside the table"

wait_until 'hs_win=$(table_window)' || fail "the table window did not show"
sleep 0.3
import -window "$hs_win" "PNG24:$shots/vindrel-highscores.png" || fail "no screenshot of the table window"
reds=$(convert "$shots/vindrel-highscores.png" -depth 8 txt:- | grep -ci '#FF0000')
yellows=$(convert "$shots/vindrel-highscores.png" -depth 8 txt:- | grep -ci '#FFFF00')
[ "$reds" -gt 50 ] || fail "no red header on the table window"
[ "$yellows" -gt 50 ] || fail "no yellow rows on the table window"

eval "$(xdotool getwindowgeometry --shell "$hs_win")"
click_until $((X + 192 + 28)) $((Y + 232 + 12)) '! table_window >/dev/null' ||
  fail "OK did not close the table window"

click_until "$scores_x" "$scores_y" 'table_window >/dev/null' ||
  fail "the high-score button did not show the table"
echo "PASSED: name asked and stored, table written and shown, shown again by its button"
