#!/usr/bin/env bash
# End-to-end run of the built game on a virtual X screen, played with the
# mouse and keyboard as a person would: the playing screen opens, Start Game
# starts level 1, the arrow keys steer the car, Esc with Yes to quit and Yes
# to save writes the saved game, and the next new game offers it.
#
# usage: e2e_game.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

game_dir=$1
shots=$2
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

data_home=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$data_home"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  import -window root "PNG24:$shots/vindrel-e2e-failure.png" 2>/dev/null
  exit 1
}

# A free display from :150 on.
for n in $(seq 150 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.3
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || fail "no free X display"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data_home"

pixel() {  # the colour of one screen pixel, as RRGGBB
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr -d '#'
}
find_window() {  # waits for a visible window with exactly this name; prints its id
  timeout "${2:-10}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
answer_box() {  # waits for a message box with this title and presses Return in it
  local box
  box=$(find_window "$1" 10)
  [ -n "$box" ] || fail "no box titled \"$1\""
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  sleep 0.3
  xdotool key --window "$box" Return
  sleep 0.5
}

cd "$game_dir" || fail "no game folder $game_dir"
./vindrel >/dev/null 2>&1 &
game_pid=$!

win=$(find_window Vindrel 15)
[ -n "$win" ] || fail "the playing screen did not open"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y: the client's corner
import -window root "PNG24:$shots/vindrel-e2e-start.png"

# Places on the playing screen, in its client pixels.
start_x=$((X + 504 + 12 + 26)); start_y=$((Y + 151 + 16))
radar_x=$((X + 504 + 14 + 1)); radar_y=$((Y + 20 + 1))

title_pixel=$(pixel $((X + 250)) $((Y + 200)))
xdotool mousemove "$start_x" "$start_y" click 1
sleep 1.5
[ "$(pixel $((X + 250)) $((Y + 200)))" != "$title_pixel" ] || fail "Start Game did not start a game"
import -window root "PNG24:$shots/vindrel-e2e-level1.png"

# The car starts in the top-left cell; two cells down is open road. Its radar
# dot there shows the radar's background until the car arrives.
hero_dot=$(pixel $((radar_x + 2)) $((radar_y + 2)))
below=$(pixel $((radar_x + 2)) $((radar_y + 12)))
[ "$hero_dot" != "$below" ] || fail "no car dot on the radar"
xdotool key Down
sleep 1.2
[ "$(pixel $((radar_x + 2)) $((radar_y + 12)))" = "$hero_dot" ] || fail "the Down key did not steer the car down"
import -window root "PNG24:$shots/vindrel-e2e-steered.png"

xdotool key Escape
answer_box "Quit Current Game"   # Yes: quit
answer_box "Save Game"           # Yes: save
answer_box "Vindrel"             # the game-over message
[ "$(pixel $((X + 250)) $((Y + 200)))" = "$title_pixel" ] || fail "the ended game does not show the title picture"

save="$data_home/vindrel/savegame.vd"
[ -f "$save" ] || fail "no saved game at $save"
[ "$(stat -c %s "$save")" = 110 ] || fail "the saved game is not 110 bytes"
fields=$(od -An -t d2 -j 4 -N 6 "$save" | tr -s ' ')
[ "$fields" = " 1 1 5" ] || fail "saved level, stage and cars are \"$fields\", not 1 1 5"

xdotool mousemove "$start_x" "$start_y" click 1
box=$(find_window "Restore Game" 10)
[ -n "$box" ] || fail "the next new game did not offer the saved game"
import -window root "PNG24:$shots/vindrel-e2e-restore.png"
echo "PASSED: start, steer, quit with save, saved game offered"
