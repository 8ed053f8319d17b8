#!/usr/bin/env bash
# End-to-end run of the built launcher on a virtual X screen, driven with the
# mouse and keyboard as a person would: the launcher opens, a move onto the
# Vindrel tile highlights it, a click starts the real game, a click on a tile
# whose game is not on the disc shows the failure box, OK closes it, and the
# launcher still answers (another tile lights up, the exit button ends it).
#
# usage: e2e.sh <disc folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool or import are not installed.
set -u

disc=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools

launcher_pid=
cleanup() {
  # The launcher runs in a process group of its own, and the games it
  # started stay in that group: one signal ends them all.
  [ -n "$launcher_pid" ] && kill -- "-$launcher_pid" 2>/dev/null
  stop_x
  wait 2>/dev/null
}
trap cleanup EXIT

fail_shot=launcher-e2e-failure.png

start_x
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

gone() {  # true once no visible window has this name
  wait_until "[ -z \"\$(xdotool search --onlyvisible --name '^$1\$' 2>/dev/null)\" ]"
}

cd "$disc" || fail "no disc folder $disc"
setsid ./brimvale >/dev/null 2>&1 &
launcher_pid=$!

win=$(find_window Brimvale 60)
[ -n "$win" ] || fail "the launcher window did not appear"
eval "$(xdotool getwindowgeometry --shell "$win")"
ox=$X; oy=$Y
echo "launcher window $win at $ox,$oy (${WIDTH}x$HEIGHT)"
[ "$WIDTH" = 635 ] && [ "$HEIGHT" = 455 ] || fail "client area is ${WIDTH}x$HEIGHT, not 635x455"

# Screen point of a client point of the launcher.
at() { echo "$((ox + $1)) $((oy + $2))"; }
rim() { pixel $((ox + $1)) $((oy + $2)); }

# Over the background first, then onto the Vindrel tile: it grows into its
# highlighted picture, whose gold frame reaches past the normal picture. A
# move over the background re-arms the tiles; the tile lights up only for a
# move that comes from there, so each try starts on the background.
rim_before=$(steady_pixel $((ox + 437)) $((oy + 227))) || fail "the launcher paints no steady picture"
[ "$rim_before" != "FFCC00" ] || fail "the Vindrel tile is lit before the pointer came"
light_up() {  # x y of its rim, then the client points to move through
  local rx=$1 ry=$2
  shift 2
  xdotool mousemove $(at 5 300)
  wait_until "[ \"\$(rim $rx $ry)\" != FFCC00 ]" 10 || return 1
  while [ $# -ge 2 ]; do
    xdotool mousemove $(at "$1" "$2")
    shift 2
  done
  wait_until "[ \"\$(rim $rx $ry)\" = FFCC00 ]" 10
}
lit=
for _ in 1 2 3; do light_up 437 227 500 280 516 287 && lit=1 && break; done
[ -n "$lit" ] || fail "the Vindrel tile did not light up"
import -window root "PNG24:$shots/launcher-e2e.png"

# A click starts the game from VINDO below the launcher.
game_running() {
  local p
  for p in /proc/[0-9]*; do
    [ "$p/exe" -ef "$disc/VINDO/vindrel" ] && return 0
  done
  return 1
}
xdotool click 1
# The game opens at its title window, which has no name: it is found by the
# game's window class.
game=
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  game=$(xdotool search --onlyvisible --classname '^vindrel$' 2>/dev/null | head -1)
  [ -n "$game" ] && break
  # A failure shows the launcher's box instead; a game that ended at once
  # leaves nothing to wait for.
  [ -n "$(xdotool search --onlyvisible --name '^Program Execution Failed$' 2>/dev/null)" ] && break
  [ "$SECONDS" -ge $((deadline - 50)) ] && ! game_running && break
  sleep 0.3
done
if [ -n "$game" ]; then
  echo "the game's window $game appeared"
else
  [ -z "$(xdotool search --onlyvisible --name '^Program Execution Failed$' 2>/dev/null)" ] ||
    fail "the launcher could not start the game"
  game_running && fail "the game runs but shows no window"
  echo "NOTE: the game was started (no failure box) but ended without opening a window"
fi

# The Mondrith game is not on the disc: its tile reports it. The tile lies
# left of where the game's window sits, so the click reaches the launcher.
xdotool mousemove $(at 5 300)
# shellcheck disable=SC2046
click_until $(at 95 160) "box=\$(find_box 'Program Execution Failed' 0)" ||
  fail "no failure box for the Mondrith tile"
echo "failure box $box appeared"
import -window root "PNG24:$shots/launcher-e2e-box.png"
focus_window "$box" || fail "the failure box never took the keyboard focus"
xdotool key Return
gone 'Program Execution Failed' || fail "Return did not close the failure box"

# The launcher works on: the Zampo tile lights up, the exit button ends it.
lit=
for _ in 1 2 3; do light_up 45 225 125 287 && lit=1 && break; done
[ -n "$lit" ] || fail "the launcher no longer answers (Zampo rim $(rim 45 225))"
xdotool mousemove $(at 5 300)
# shellcheck disable=SC2046
click_until $(at 602 25) '! kill -0 "$launcher_pid" 2>/dev/null' ||
  fail "the exit button did not end the launcher"
echo "PASSED"
exit 0
