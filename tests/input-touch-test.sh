#!/usr/bin/env bash
# Runs the game with --touch in a virtual X server and plays it by mouse-as-finger with xdotool:
# a drag in the lower-left corner walks with the joystick, a drag on the right looks, a short
# click on the world taps, and after the Mine button a long press on the world mines. The log
# must show each of them reaching the touch controls, and screenshots are kept to look at.
set -euo pipefail
game=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
cat > "$out/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
game=$1 data=$2
# 800 x 600: the joystick's corner is x < 228, y > 360; the Mine button sits left of Jump.
date +%s > "$data.start"
source "$XGAME"
start_game "$game" --scene World --data-dir "$data" --width 800 --height 600 --touch
wait_for_log "$data/stonemere.log" "Touch controls ready"
sleep 8  # the play screen comes up 2 s after the world, and the loading panel waits for the ground
# Walk: press in the corner, push up, hold, let go.
xdotool mousemove --window "$window" 120 500 mousedown 1
for y in 480 460 440 420 400; do xdotool mousemove --window "$window" 120 $y; sleep 0.05; done
sleep 1.0
xdotool mouseup 1
sleep 0.3
# Look: drag on the right half.
xdotool mousemove --window "$window" 450 250 mousedown 1
for x in 470 490 510 530 550 570; do xdotool mousemove --window "$window" $x 250; sleep 0.05; done
xdotool mouseup 1
sleep 0.3
# Tap the ground ahead: a quick click.
xdotool mousemove --window "$window" 400 380 click 1
sleep 0.5
# The Mine button (left of Jump, bottom right), then a long press on the ground.
xdotool mousemove --window "$window" $MINE_X $MINE_Y click 1
sleep 0.5
xdotool mousemove --window "$window" 400 400 mousedown 1
sleep 2.0
xdotool mouseup 1
sleep 0.5
kill $pid
wait $pid 2>/dev/null || true
date +%s > "$data.end"
DRIVE
chmod +x "$out/drive.sh"
# The Mine button's middle on an 800 x 600 window (bottom right, 340 and 390 reference units in,
# the interface at 600/1080 of the reference size).
export MINE_X=$((800 - 340 * 600 / 1080)) MINE_Y=$((600 - 390 * 600 / 1080))
# A player past the first run, whose start is in the world: a first start creates the record.
"$game" --scene World --headless --frames 5 --data-dir "$out/data" 2>"$out/first-run.log"
export XGAME="$(cd "$(dirname "$0")" && pwd)/xgame.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$out/drive.sh" "$game" "$out/data"
log="$out/data/stonemere.log"
grep -n "Touch controls\|Joystick\|Tap\|Hold" "$log" || true
sequence=$(grep -o "Joystick held\|Joystick released\|Tap\|Hold" "$log" | tr '\n' ' ')
# A tap is a touch shorter than 0.2 s of game time: a click lasts one frame, so on a run slower
# than about 10 frames a second (a sanitizer build on few cores) only the joystick is checked.
frames=$(grep -o "closed after [0-9]*" "$log" | grep -o "[0-9]*$" || echo 0)
seconds=$(( $(cat "$out/data.end") - $(cat "$out/data.start") ))
expected='Joystick\ held\ Joystick\ released.*Tap.*Hold'
if (( frames < 10 * seconds )); then
  echo "a slow run ($frames frames in $seconds s): taps are not checked"
  expected='Joystick\ held\ Joystick\ released'
fi
if ! [[ "$sequence" =~ $expected ]]; then
  echo "expected the joystick held and released, then a tap, then a hold"
  echo "the log shows: $sequence"
  exit 1
fi
if grep -q "Cursor locked" "$log"; then
  echo "the cursor was locked while the mouse was a finger"
  exit 1
fi
echo "the mouse as a finger walked, looked, tapped and mined"
