#!/usr/bin/env bash
# Runs the game in a virtual X server, sends keys and clicks with xdotool, and checks in the log
# that they reached the game's actions: Alt frees the cursor, a click on the world taps and
# locks it again.
set -euo pipefail
game=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
cat > "$out/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
game=$1 data=$2
source "$XGAME"
start_game "$game" --scene World --data-dir "$data" --width 800 --height 600
# The world starts its input once its first chunks are ready; wait for that (three minutes at
# most: sanitizer builds on two cores are slow).
wait_for_log "$data/stonemere.log" "Keyboard and mouse controls ready"
sleep 0.5
xdotool mousemove --window "$window" 400 300 click 1
sleep 0.5
xdotool keydown alt
sleep 0.3
xdotool keyup alt
sleep 0.5
xdotool mousemove --window "$window" 420 310 click 1
sleep 0.5
# With the cursor locked, the click is at the window centre.
xdotool click 1
sleep 0.5
kill $pid
wait $pid 2>/dev/null || true
DRIVE
chmod +x "$out/drive.sh"
# A player past the first run, whose start is in the world: a first start creates the record.
"$game" --scene World --headless --frames 5 --data-dir "$out/data" 2>"$out/first-run.log"
export XGAME="$(cd "$(dirname "$0")" && pwd)/xgame.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$out/drive.sh" "$game" "$out/data"
log="$out/data/stonemere.log"
grep -n "Tap\|Cursor" "$log" || true
# A click on the world taps; Alt then frees the cursor; the next click taps and takes it back;
# a click with the cursor locked taps too.
# (Who applies the lock, and so whether it is logged just before or after the tap, may vary.)
sequence=$(grep -o "Tap\|Cursor locked\|Cursor released" "$log" | tr '\n' ' ')
if ! [[ "$sequence" =~ Tap.*Cursor\ released.*(Tap.*Cursor\ locked|Cursor\ locked.*Tap).*Tap ]]; then
  echo "expected a tap, the cursor released, a tap and the cursor locked again, then a tap while locked"
  echo "the log shows: $sequence"
  exit 1
fi
echo "keys and clicks reached the game's actions"
