# Shared by the end-to-end runs: a virtual X screen of their own and a few
# helpers to look at it. Source it, then call `start_game_session SHOT`,
# or set `fail_shot` and call `start_x` for a run of its own.

xvfb_pid=
game_pid=
data_home=

# Reports a failure, keeps a screenshot of the whole screen as
# $shots/$fail_shot and exits 1. A run may define its own after sourcing.
fail() {
  echo "FAILED: $*"
  import -window root "PNG24:$shots/$fail_shot" 2>/dev/null
  exit 1
}

# The usual start of a run of the game: failures keep the screenshot $1, a
# data home of its own (`data_home`) for the game's files, and on exit the
# game (`game_pid`) and the X server end and the data home goes.
start_game_session() {
  fail_shot=$1
  data_home=$(mktemp -d)
  game_pid=
  trap end_game_session EXIT
  start_x
  export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data_home"
}

end_game_session() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  stop_x
  wait 2>/dev/null
  [ -n "$data_home" ] && rm -rf "$data_home"
}

# Starts Xvfb on a display of its own and exports DISPLAY. The server picks
# a free display number itself and reports it on a descriptor, so two runs
# on one machine can never take the same number.
start_x() {
  local report n=
  report=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$report" >/dev/null 2>&1 &
  xvfb_pid=$!
  # The number arrives, newline-terminated, once the server accepts clients.
  local deadline=$((SECONDS + 60))
  while [ "$(wc -l <"$report")" -lt 1 ] && kill -0 "$xvfb_pid" 2>/dev/null &&
    [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  n=$(head -n1 "$report")
  rm -f "$report"
  if [[ "$n" =~ ^[0-9]+$ ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$n"
    # The screen comes without a session bus. Named one that is not there,
    # the programs' D-Bus clients (accessibility, SDL) give up at once rather
    # than fork a bus launcher from a process whose other threads are busy:
    # under ASan such a child can hang on the allocator's lock for good. A
    # benchmark sets keep_bus_lookup to measure the search as a bare server
    # makes the programs do it.
    [ -z "${keep_bus_lookup:-}" ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] &&
      export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus
    return 0
  fi
  xvfb_pid=
  fail "the X server did not start"
}

stop_x() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}

# The client corner of window $1 on the screen, as X and Y: under a window
# manager xdotool's geometry gives the place inside the frame.
corner() {
  local info
  info=$(xwininfo -id "$1")
  X=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
}

# Exits 77 (skipped) when openbox, the window manager of the runs that need
# one, is not installed.
need_openbox() {
  if ! command -v openbox >/dev/null 2>&1; then
    echo "SKIPPED: openbox is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
}

# Starts openbox on the session's screen (`wm_pid`) and waits until it
# manages it; ending the session ends it too.
wm_pid=
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "openbox did not start"
}

# Exits 77 (skipped) when a tool of the run is not installed.
need_x_tools() {
  local tool
  for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}

# The colour of one screen pixel, as RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr -d '#'
}

# Waits up to $2 seconds (10) for a visible window with exactly this name;
# prints its id.
find_window() {
  timeout "${2:-10}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

# Waits up to $2 seconds (10) for a visible window with this name other than
# window $3; prints its id. Names are matched ignoring case, and the title
# window, which has no caption, is known to the window system by the
# program's name "vindrel": it must not pass for the playing screen.
find_other_window() {
  local id
  for _ in $(seq $((${2:-10} * 10))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v "^$3\$" | head -1)
    [ -n "$id" ] && echo "$id" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds (10) for the game's title window: the visible window
# of process $game_pid (it has no name); prints its id.
find_title_window() {
  timeout "${1:-10}" xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1
}

# The screen point of the title window's START GAME hot spot (client pixels
# 504,320, 129 x 17), for a title window with id $1.
start_game_point() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + 504 + 64)) $((Y + 320 + 8))"
}

# Starts the game in the current folder and waits until its playing screen is
# shown, going through whatever the game shows before it: the title window,
# where it clicks START GAME. Sets `game_pid`, `title_win` and `play_win` (the
# playing screen's window id); false when either never appears.
launch_game() {
  ./vindrel >/dev/null 2>&1 &
  game_pid=$!
  title_win=$(find_title_window 30)
  [ -n "$title_win" ] || return 1
  play_win=
  # shellcheck disable=SC2046
  click_until $(start_game_point "$title_win") \
    'play_win=$(find_other_window Vindrel 1 "$title_win")' 90 'shown "$title_win"' || return 1
  [ -n "$play_win" ]
}

# Polls a shell condition every 0.2 s for up to $2 seconds (30); a busy
# machine stretches every step, so callers wait for what they need to see.
wait_until() {
  local deadline=$((SECONDS + ${2:-30}))
  while :; do
    eval "$1" && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

# Clicks at ($1, $2) until the shell condition $3 holds, for up to $4 seconds
# (60) in all. A window that is not ready yet (still being mapped, painted or
# given its input) can lose a click: while the effect has not come and the
# condition $5 still holds (the clicked window is still there, the old state
# still shows), the click is made again, each time after a longer wait, so a
# slow effect is not taken for a lost click.
click_until() {
  local x=$1 y=$2 effect=$3 deadline=$((SECONDS + ${4:-60})) still=${5:-true} patience=5
  xdotool mousemove "$x" "$y"
  while :; do
    xdotool mousemove "$x" "$y" click 1
    wait_until "$effect" "$patience" && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    eval "$still" || {
      wait_until "$effect" $((deadline - SECONDS))
      return
    }
    patience=$((patience * 2))
  done
}

# Waits up to $2 seconds (30) for a visible window named $1 that is not the
# playing screen (`play_win`): message boxes share the name "Vindrel" with
# it. Prints its id.
find_box() {
  local deadline=$((SECONDS + ${2:-30})) id
  while :; do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [ "$id" != "${play_win:-}" ] && echo "$id" && return 0
    done
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.3
  done
}

# True while the window $1 is mapped.
shown() {
  xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"
}

# Gives the window $1 the keyboard focus and waits until it has it.
focus_window() {
  wait_until "timeout 5 xdotool windowfocus --sync $1 >/dev/null 2>&1
              [ \"\$(xdotool getwindowfocus 2>/dev/null)\" = $1 ]" "${2:-30}"
}

# Answers the box titled $1 (never the playing screen) with Return, its
# default button, and waits until it has gone.
answer_box() {
  local box
  box=$(find_box "$1") || fail "no box titled \"$1\""
  focus_window "$box" || fail "the box \"$1\" never took the keyboard focus"
  xdotool key Return
  wait_until "! shown $box" || fail "Return did not close the box \"$1\""
}

# Waits until the screen pixel ($1, $2) holds one colour over three looks in
# a row, so a window being painted is not read half-way; prints the colour.
steady_pixel() {
  local deadline=$((SECONDS + ${3:-30})) a b c
  a=$(pixel "$1" "$2"); b=$(pixel "$1" "$2")
  while :; do
    c=$(pixel "$1" "$2")
    [ -n "$a" ] && [ "$a" = "$b" ] && [ "$b" = "$c" ] && echo "$c" && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    a=$b; b=$c
    sleep 0.2
  done
}
