#!/usr/bin/env bash
# Checks by hand, on a real X server with a window manager, two things the headless tests
# cannot see: a message box shown over the full-screen game, and letter keys on an AZERTY
# layout. Writes screenshots (PNG) and the game's output into OUT_DIR, to be looked at.
#   tools/desktop_check.sh [BUILD_DIR [OUT_DIR]]   (defaults build/release, build/desktop_check)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/release}" && pwd)
OUT=${2:-$ROOT/build/desktop_check}
GAME=$BUILD/platform/game
MAKE_DATA=$BUILD/tools/make_data/make_data
[ -x "$GAME" ] && [ -x "$MAKE_DATA" ] || { echo "build the game and make_data first ($BUILD)" >&2; exit 2; }
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

# --- packages --------------------------------------------------------------------------------
PACKAGES=(xvfb openbox xdotool x11-apps x11-utils x11-xserver-utils x11-xkb-utils xkb-data netpbm
  xfonts-base)  # SDL draws its boxes with the server's fonts: Latin and kanji (k14)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    { "${as_root[@]}" apt-get update -qq && "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; }
fi

# --- X server and window manager ---------------------------------------------------------------
N=90
while [ -e "/tmp/.X$N-lock" ] || [ -e "/tmp/.X11-unix/X$N" ]; do N=$((N + 1)); done
export DISPLAY=:$N
PIDS=()  # the X server and the window manager
GAME_PID=
cleanup() {
  [ -z "$GAME_PID" ] || kill "$GAME_PID" 2>/dev/null || true
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$OUT/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1
echo "X server $DISPLAY (1024x768) with openbox"

shot() {  # shot NAME: the whole screen as OUT/NAME.png
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$OUT/$1.png"
  echo "  screenshot $OUT/$1.png"
}

windows() {  # the managed windows, bottom to top, with their state and owner
  echo "  windows, bottom to top:"
  local ids
  ids=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for id in $ids; do
    printf '    %s %s | %s | %s\n' "$id" "$(xprop -id "$id" WM_NAME | sed 's/^[^=]*= //')" \
      "$(xprop -id "$id" _NET_WM_STATE | sed 's/^[^=]*= //')" "$(xprop -id "$id" WM_TRANSIENT_FOR)"
  done
  echo "  focused: $(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')"
}

hold() {  # hold KEYCODE SECONDS: a physical key held down, by its X key code
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.3
}

start_game() {  # start_game DATA_DIR LOG: the game in its data folder, on this X server
  (cd "$1" && exec env SDL_VIDEODRIVER=x11 "$GAME") >"$2" 2>&1 &
  GAME_PID=$!
}

end_game() {  # ESC ends the game; prints its exit code
  xdotool key Escape
  for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    echo "  the game did not end on ESC: stopped"
    kill "$GAME_PID"
  fi
  local code=0
  wait "$GAME_PID" || code=$?
  GAME_PID=
  echo "  game ended with exit code $code"
}

box_up() {  # true while a window transient for another one is managed
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    xprop -id "$id" WM_TRANSIENT_FOR | grep -q 'window id' && return 0
  done
  return 1
}

fresh_data() {  # fresh_data DIR: the stand-in set without sound
  rm -rf "$1"
  "$MAKE_DATA" "$1" >/dev/null
  sed -i 's/^sound=1/sound=0/' "$1/dat/opt.dat"
}

# X key codes of the physical positions (the same on every layout).
KEY_Q=24 KEY_W=25 KEY_A=38 KEY_D=40 KEY_Z=52 KEY_X=53 KEY_DOWN=116

# --- (a) a message box over the full-screen game ------------------------------------------------
echo "(a) practice with no combo folder: the combo files cannot be read"
DATA=$OUT/data_box
fresh_data "$DATA"
rm -rf "$DATA/combo"
start_game "$DATA" "$OUT/game_box.log"
sleep 9
shot a1_title
hold $KEY_DOWN 0.3
hold $KEY_X 0.3
chosen=$(date +%s%N)
for _ in $(seq 300); do box_up && break; sleep 0.1; done
echo "  box up $((($(date +%s%N) - chosen) / 1000000)) ms after choosing"
sleep 1
shot a2_box
windows
xdotool key Return
for _ in $(seq 50); do box_up || break; sleep 0.1; done
echo "  box closed on Return: $(box_up && echo no || echo yes)"
sleep 3
echo "  game running after the box: $(kill -0 "$GAME_PID" 2>/dev/null && echo yes || echo no)"
shot a3_after_box
windows
end_game
echo "  game output:"
sed 's/^/    /' "$OUT/game_box.log"

# --- (b) letter keys on an AZERTY layout ---------------------------------------------------------
echo "(b) AZERTY: the keys at QWERTY's Z, W, A and Q type w, z, q and a"
setxkbmap fr
setxkbmap -query | sed 's/^/  /'
typed() { xmodmap -pk | awk -v code="$1" '$1 == code {print $3}'; }
echo "  letters typed: Q position $(typed $KEY_Q), W position $(typed $KEY_W)," \
  "Z position $(typed $KEY_Z), A position $(typed $KEY_A)"
DATA=$OUT/data_azerty
fresh_data "$DATA"
start_game "$DATA" "$OUT/game_azerty.log"
sleep 9
hold $KEY_DOWN 0.3
shot b1_menu_practice
hold $KEY_Z 0.5  # types w: no key of the game, the menu must stay
sleep 1
shot b2_z_position_types_w
hold $KEY_W 0.5  # types z: chooses
sleep 12
shot b3_w_position_types_z
hold $KEY_A 1.5  # types q: no key of the game, the camera must stay
shot b4_a_position_types_q
hold $KEY_Q 1.5  # types a: turns the camera
shot b5_q_position_types_a
hold $KEY_D 1.5  # d on both layouts: turns it back
shot b6_d
end_game
echo "  game output:"
sed 's/^/    /' "$OUT/game_azerty.log"
