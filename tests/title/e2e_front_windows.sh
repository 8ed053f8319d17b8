#!/usr/bin/env bash
# End-to-end run of where the game's windows stand, first on a bare X screen
# and then under a window manager (openbox): the about box and the options
# dialog stand with their outer edge (the window manager's frame, or the
# window itself without one) at the centred place for their outer size; and
# with a damaged high-score table, the table opened during play by its
# button comes to the front with the focus once the box that reports the
# damage is answered.
#
# usage: e2e_front_windows.sh <game folder> <folder for the screenshots>
# Exits 77 (skipped) when Xvfb, xdotool, import or openbox are not installed.
set -u

game_dir=$1
shots=$2
source "$(dirname "$0")/../support/x_session.sh"
need_x_tools
need_openbox

start_game_session vindrel-front-windows-failure.png
cd "$game_dir" || fail "no game folder $game_dir"

# The outer rectangle of window $1 (FX, FY, FW, FH): its client area with the
# frame the window manager reports around it. False under a window manager
# until it has framed the window.
frame_of() {
  local info cx cy w h l=0 r=0 t=0 b=0 ext
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  cx=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  cy=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(echo "$info" | sed -n 's/.*Width: *//p')
  h=$(echo "$info" | sed -n 's/.*Height: *//p')
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
  if [ -n "$ext" ]; then
    IFS=', ' read -r l r t b <<<"$ext"
  elif [ -n "$wm_pid" ]; then
    return 1
  fi
  FX=$((cx - l)); FY=$((cy - t)); FW=$((w + l + r)); FH=$((h + t + b))
}

# The placement rule on a 1024 x 768 screen: (screen - size) / 2 in whole
# twips (15 to a pixel), for the outer size.
centred() {
  CX=$(((1024 * 15 - FW * 15) / 2 / 15))
  CY=$(((768 * 15 - FH * 15) / 2 / 15))
  [ "$FX" = "$CX" ] && [ "$FY" = "$CY" ]
}

# Waits until window $1 (named $2 in messages) stands centred.
check_centred() {
  local win=$1
  FX= FY= FW= FH= CX= CY=
  wait_until 'frame_of "$win" && centred' 20 ||
    fail "$2 ($where): outer edge ${FW}x$FH at $FX,$FY, not at the centred $CX,$CY"
  echo "$2 ($where): outer edge ${FW}x$FH at $FX,$FY, centred"
}

# The high-score window: the game's visible window of its client size.
table_window() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  for id in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    [ "$WIDTH" = 451 ] && [ "$HEIGHT" = 275 ] && { echo "$id"; return 0; }
  done
  return 1
}

# True when window $1 has the keyboard focus and stands above every other
# visible window of the game.
in_front() {
  local top= id
  if [ -n "$wm_pid" ]; then
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] || return 1
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'); do
      xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -qx "$((id))" && top=$((id))
    done
  else
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] || return 1
    # The root's children as xwininfo lists them: from the top of the stack down.
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
      xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -qx "$((id))" &&
        top=$((id)) && break
    done
  fi
  [ "$top" = "$1" ]
}

# One run of the game on the screen as it is now.
run_game() {
  local X Y about options title_pixel table
  ./vindrel >/dev/null 2>&1 &
  game_pid=$!
  title_win=$(find_title_window 30)
  [ -n "$title_win" ] || fail "the title window did not open ($where)"
  corner "$title_win"

  click_until $((X + 488 + 40)) $((Y + 280 + 12)) 'about=$(find_window "About Vindrel" 1); [ -n "$about" ]' ||
    fail "ABOUT did not open the about box ($where)"
  check_centred "$about" "the about box"
  import -window root "PNG24:$shots/vindrel-front-about-$where.png"
  corner "$about"
  click_until $((X + 168 + 34)) $((Y + 336 + 12)) '! shown "$about"' ||
    fail "OK did not hide the about box ($where)"

  # shellcheck disable=SC2046
  click_until $(start_game_point "$title_win") \
    'play_win=$(find_other_window Vindrel 1 "$title_win")' 90 'shown "$title_win"' ||
    fail "the playing screen did not open ($where)"
  corner "$play_win"
  local px=$X py=$Y
  title_pixel=$(steady_pixel $((px + 250)) $((py + 200))) || fail "the playing screen shows no steady picture"
  click_until $((px + 504 + 12 + 26)) $((py + 151 + 16)) \
    '[ "$(pixel $((px + 250)) $((py + 200)))" != "$title_pixel" ]' || fail "Start Game did not start a game ($where)"

  click_until $((px + 504 + 68 + 26)) $((py + 151 + 16)) \
    'options=$(find_window "Game Options" 1); [ -n "$options" ]' ||
    fail "the options button did not open \"Game Options\" ($where)"
  check_centred "$options" "the options dialog"
  import -window root "PNG24:$shots/vindrel-front-options-$where.png"
  corner "$options"
  click_until $((X + 32 + 44)) $((Y + 176 + 16)) '! shown "$options"' ||
    fail "OK did not close the options dialog ($where)"

  # A damaged table: HIGH SCORES during play, then OK on the box.
  head -c 100 /dev/urandom >"$data_home/vindrel/hspoints.dat" || fail "cannot write the table"
  click_until $((px + 504 + 12 + 26)) $((py + 192 + 16)) 'find_box "High Score" 0 >/dev/null' ||
    fail "no box for the damaged table ($where)"
  answer_box "High Score"
  wait_until 'table=$(table_window)' || fail "the table window did not show ($where)"
  wait_until 'in_front "$table"' 20 || {
    import -window root "PNG24:$shots/vindrel-front-table-$where.png"
    fail "the table is not in front with the focus after the damaged-table box ($where)"
  }
  echo "the table ($where): in front with the focus after the damaged-table box"

  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
}

where=bare
run_game

where=openbox
start_openbox
run_game
echo "PASSED: the about box and the options dialog centred by their outer edge, the table in front after the damaged-table box, with and without a window manager"
