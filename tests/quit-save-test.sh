#!/usr/bin/env bash
# Closing the window right after placing a block keeps the block and the stock: a player with
# the first block in slot 1 waits for an auto-save, places the block and closes the window (a
# window manager's close) at once; after a second start the record holds fewer
# blocks and the world save holds the chunk.
set -euo pipefail
game=$1 closer=$2 savetool=$3 config=$4 out=$5
rm -rf "$out" && mkdir -p "$out"
cat > "$out/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
game=$1 closer=$2 data=$3
source "$XGAME"
start_game "$game" --scene World --data-dir "$data" --width 800 --height 600
# Input starts once the first chunks are ready (slow in sanitizer builds); then the player lands.
wait_for_log "$data/stonemere.log" "Keyboard and mouse controls ready"
# The first auto-save comes once the player stands in a drawn chunk; then it lands.
record="$data/SavesData/SaveData.dat"
for _ in $(seq 300); do [ -f "$record" ] && break; sleep 0.1; done
first=$(stat -c %y "$record")
for _ in $(seq 600); do
  [ "$(stat -c %y "$record")" != "$first" ] && break
  sleep 0.1
done
sleep 2
# Slot 1 holds the first block (kept in toolbar.json, written before the start); a click on the
# world takes the pointer. Clicked again until the game has seen one: under a heavy load the
# window may only now be shown and focused.
for _ in $(seq 20); do
  focus_window
  xdotool mousemove --window "$window" 400 300 click 1
  sleep 0.5
  grep -q "Left click over the interface" "$data/stonemere.log" && break
done
# Right after an auto-save, so that only the save at quitting can keep what follows.
before=$(stat -c %y "$record")
for _ in $(seq 150); do
  [ "$(stat -c %y "$record")" != "$before" ] && break
  sleep 0.1
done
# Look down at the ground a few blocks ahead and place a block there. Tall grass there takes no
# block on its top, so the right button first mines what is under the pointer; a few spots,
# turning a little between them, in case one is too near the player.
for _ in $(seq 14); do
  xdotool mousemove_relative -- 0 80
  sleep 0.05
done
sleep 0.3
for _ in $(seq 5); do
  xdotool mousedown 3
  sleep 0.5
  xdotool mouseup 3
  sleep 0.3
  xdotool click 1
  sleep 0.15
  xdotool mousemove_relative -- 80 -10
  sleep 0.15
done
sleep 0.5
"$closer" "$window"
for _ in $(seq 600); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill -0 $pid 2>/dev/null && { echo "the game did not close within a minute of the window's close" >&2; exit 1; }
wait $pid
DRIVE
chmod +x "$out/drive.sh"
data="$out/data"
mkdir -p "$data"
# A player past the first run, whose start is in the world: a first start creates the record.
"$game" --scene World --headless --frames 5 --data-dir "$data" 2>"$out/first-run.log"
echo '{"Slots": [0, -1, -1, -1, -1]}' > "$data/toolbar.json"
export XGAME="$(cd "$(dirname "$0")" && pwd)/xgame.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$out/drive.sh" "$game" "$closer" "$data"
cp "$data/stonemere.log" "$out/first.log"
grep -q "Tap" "$out/first.log" || { echo "the click on the world did not reach the game"; exit 1; }
# A second start loads what the first one kept (and saves it again as it ends).
xvfb-run -a -s "-screen 0 1024x768x24" "$game" --scene World --data-dir "$data" --width 800 --height 600 --frames 120
record=$("$savetool" --key-file "$config/save.json" decode "$data/SavesData/SaveData.dat")
amount=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["ItemDatas"][0]["Amount"])' "$record")
rows=$(python3 -c 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM chunks").fetchone()[0])' "$data/world.db")
echo "stock of the first block: $amount; chunks in the world save: $rows"
[ "$amount" -lt 300 ] || { echo "the blocks taken from stock were not kept"; exit 1; }
[ "$rows" -ge 1 ] || { echo "the placed block was not kept"; exit 1; }
echo "the block and the stock survived closing the window"
