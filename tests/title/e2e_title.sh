#!/usr/bin/env bash
# End-to-end run of the game's title window on a virtual X screen, driven with
# the mouse as a person would: the title window opens without a name, the
# pointer over START GAME paints its red caption, ABOUT opens "About Vindrel"
# and OK hides it, EXIT GAME ends the process with status 0 and leaves no
# window; a second start goes through START GAME to the playing screen.
#
# usage: e2e_title.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

start_game_session title-e2e-failure.png

# Count of red caption pixels in the caption's row band of the title window.
red_pixels() {
  import -window root -crop "440x40+$((X + 100))+$((Y + 390))" -depth 8 txt:- 2>/dev/null |
    grep -c -i '#FF0000'
}
gone() {  # true once no visible window has this name
  wait_until '[ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]'
}

cd "$game_dir" || fail "no game folder $game_dir"
./vindrel >/dev/null 2>&1 &
game_pid=$!
title=$(find_title_window 30)
[ -n "$title" ] || fail "the title window did not open"
eval "$(xdotool getwindowgeometry --shell "$title")"
echo "title window $title at $X,$Y (${WIDTH}x$HEIGHT)"
[ "$WIDTH" = 642 ] && [ "$HEIGHT" = 482 ] || fail "client area is ${WIDTH}x$HEIGHT, not 642x482"
[ "$(xprop -id "$title" WM_NAME)" = 'WM_NAME(STRING) = ' ] || fail "the title window has a caption"
wait_until '[ "$(pixel $((X + 320)) $((Y + 470)))" != "000000" ]' || fail "the title picture is not shown"
import -window root "PNG24:$shots/title-e2e.png"

# Hover: the caption appears in red over START GAME and goes on the background.
xdotool mousemove $((X + 320)) $((Y + 300))
wait_until '[ "$(red_pixels)" -lt 5 ]' || fail "a caption shows over the background"
xdotool mousemove $(start_game_point "$title")
wait_until '[ "$(red_pixels)" -gt 100 ]' || fail "START GAME did not paint its caption"
import -window root "PNG24:$shots/title-e2e-caption.png"
xdotool mousemove $((X + 320)) $((Y + 300))
wait_until '[ "$(red_pixels)" -lt 5 ]' || fail "the caption stayed on the background"

# ABOUT opens the about box; OK hides it and the title window answers again.
click_until $((X + 488 + 40)) $((Y + 280 + 12)) 'about=$(find_window "About Vindrel" 1); [ -n "$about" ]' ||
  fail "ABOUT did not open the about box"
sleep 0.3
import -window root "PNG24:$shots/title-e2e-about.png"
eval "$(xdotool getwindowgeometry --shell "$about")"
click_until $((X + 168 + 34)) $((Y + 336 + 12)) \
  '[ -z "$(xdotool search --onlyvisible --name "^About Vindrel\$" 2>/dev/null)" ]' ||
  fail "OK did not hide the about box"
eval "$(xdotool getwindowgeometry --shell "$title")"

# EXIT GAME ends the process with status 0 and leaves no window.
click_until $((X + 40 + 24)) $((Y + 280 + 12)) '! kill -0 "$game_pid" 2>/dev/null' ||
  fail "EXIT GAME did not end the game"
wait "$game_pid"
status=$?
game_pid_done=$game_pid
game_pid=
[ "$status" = 0 ] || fail "EXIT GAME ended the game with status $status"
[ -z "$(xdotool search --onlyvisible --pid "$game_pid_done" 2>/dev/null)" ] || fail "a window stayed"

# A new start: START GAME opens the playing screen and the title window goes.
launch_game || fail "START GAME did not open the playing screen"
gone_title() { ! xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -qx "$title_win"; }
wait_until gone_title || fail "the title window stayed after START GAME"
echo "PASSED: title window, caption, about box, EXIT GAME, START GAME"
