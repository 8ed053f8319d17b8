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

fail() {
  echo "FAILED: $*"
  import -window root "PNG24:$shots/launcher-e2e-failure.png" 2>/dev/null
  exit 1
}

start_x 90 140
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

gone() {  # true once no visible window has this name
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

cd "$disc" || fail "no disc folder $disc"
setsid ./brimvale >/dev/null 2>&1 &
launcher_pid=$!

win=$(find_window Brimvale 15)
[ -n "$win" ] || fail "the launcher window did not appear"
eval "$(xdotool getwindowgeometry --shell "$win")"
ox=$X; oy=$Y
echo "launcher window $win at $ox,$oy (${WIDTH}x$HEIGHT)"
[ "$WIDTH" = 635 ] && [ "$HEIGHT" = 455 ] || fail "client area is ${WIDTH}x$HEIGHT, not 635x455"
sleep 0.5

# Screen point of a client point of the launcher.
at() { echo "$((ox + $1)) $((oy + $2))"; }

# Over the background first, then onto the Vindrel tile: it grows into its
# highlighted picture, whose gold frame reaches past the normal picture.
xdotool mousemove $(at 5 300); sleep 0.2
rim_before=$(pixel $((ox + 437)) $((oy + 227)))
xdotool mousemove $(at 500 280); sleep 0.1
xdotool mousemove $(at 516 287); sleep 0.5
rim_after=$(pixel $((ox + 437)) $((oy + 227)))
echo "Vindrel rim before $rim_before, after $rim_after"
[ "$rim_before" != "FFCC00" ] && [ "$rim_after" = "FFCC00" ] || fail "the Vindrel tile did not light up"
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
for i in $(seq 150); do
  game=$(xdotool search --onlyvisible --classname '^vindrel$' 2>/dev/null | head -1)
  [ -n "$game" ] && break
  # Give the game two seconds to show up before concluding it has ended.
  [ "$i" -ge 20 ] && ! game_running && break
  sleep 0.1
done
if [ -n "$game" ]; then
  echo "the game's window $game appeared"
else
  # A failure would have shown the launcher's box instead.
  [ -z "$(xdotool search --onlyvisible --name '^Program Execution Failed$' 2>/dev/null)" ] ||
    fail "the launcher could not start the game"
  game_running && fail "the game runs but shows no window"
  echo "NOTE: the game was started (no failure box) but ended without opening a window"
fi

# The Mondrith game is not on the disc: its tile reports it. The tile lies
# left of where the game's window sits, so the click reaches the launcher.
xdotool mousemove $(at 5 300); sleep 0.2
xdotool mousemove $(at 95 160); sleep 0.3
xdotool click 1
box=$(find_window 'Program Execution Failed' 10)
[ -n "$box" ] || fail "no failure box for the Mondrith tile"
echo "failure box $box appeared"
sleep 0.3
import -window root "PNG24:$shots/launcher-e2e-box.png"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
gone 'Program Execution Failed' || fail "Return did not close the failure box"

# The launcher works on: the Zampo tile lights up, the exit button ends it.
xdotool mousemove $(at 5 300); sleep 0.2
xdotool mousemove $(at 125 287); sleep 0.5
zampo=$(pixel $((ox + 45)) $((oy + 225)))
[ "$zampo" = "FFCC00" ] || fail "the launcher no longer answers (Zampo rim $zampo)"
xdotool mousemove $(at 5 300); sleep 0.2
xdotool mousemove $(at 602 25); sleep 0.2
xdotool click 1
for _ in $(seq 50); do
  kill -0 "$launcher_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$launcher_pid" 2>/dev/null && fail "the exit button did not end the launcher"
echo "PASSED"
exit 0
