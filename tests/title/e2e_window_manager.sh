#!/usr/bin/env bash
# End-to-end run of the game under a window manager (openbox) on a virtual X
# screen: Alt+F4 on the title window ends the process with status 0; in a
# game, the options dialog minimised with the playing screen comes back when
# the playing screen is activated again, and its OK still closes it.
#
# usage: e2e_window_manager.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool, import or openbox are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools
need_openbox

start_game_session vindrel-wm-e2e-failure.png

start_openbox

# True while the window $1 is mapped and not iconified.
mapped() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

cd "$game_dir" || fail "no game folder $game_dir"

# Alt+F4 on the title window: the program ends as EXIT GAME ends it.
./vindrel >/dev/null 2>&1 &
game_pid=$!
title=$(find_title_window 30)
[ -n "$title" ] || fail "the title window did not open"
# The window manager acts on the window it made active: wait for that.
wait_until 'xdotool windowactivate "$title" 2>/dev/null
            [ "$(xdotool getactivewindow 2>/dev/null)" = "$title" ]' ||
  fail "the window manager never made the title window active"
# A busy machine may take the press before the window manager is ready:
# pressed again while the process runs.
for _ in 1 2 3; do
  xdotool key alt+F4
  wait_until '! kill -0 "$game_pid" 2>/dev/null' 10 && break
done
kill -0 "$game_pid" 2>/dev/null && fail "Alt+F4 on the title window left the process running"
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || fail "Alt+F4 on the title window ended the game with status $status"

# The options dialog minimised and restored: still there, and OK closes it.
launch_game || fail "the playing screen did not open"
corner "$play_win"
title_pixel=$(pixel $((X + 250)) $((Y + 200)))
click_until $((X + 504 + 12 + 26)) $((Y + 151 + 16)) '[ "$(pixel $((X + 250)) $((Y + 200)))" != "$title_pixel" ]' ||
  fail "Start Game did not start a game"
click_until $((X + 504 + 68 + 26)) $((Y + 151 + 16)) 'options_win=$(find_window "Game Options" 1); [ -n "$options_win" ]' ||
  fail "the options button did not open \"Game Options\""

xdotool windowminimize "$options_win"
wait_until '! mapped "$options_win"' || fail "the options dialog was not minimised"
wait_until '! mapped "$play_win"' || fail "the playing screen was not minimised with its dialog"
xdotool windowactivate "$play_win" 2>/dev/null
wait_until 'mapped "$play_win"' || fail "the playing screen did not come back"
wait_until 'mapped "$options_win"' || fail "the options dialog did not come back after the restore"
import -window root "PNG24:$shots/vindrel-wm-options-restored.png"

corner "$options_win"
click_until $((X + 32 + 44)) $((Y + 176 + 16)) '! mapped "$options_win"' ||
  fail "OK did not close the options dialog after the restore"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
mapped "$play_win" || fail "the playing screen went away with the dialog"
echo "PASSED: Alt+F4 on the title window ends the game; the options dialog survives a minimise"
