#!/usr/bin/env bash
# A first start on an empty data folder: the menu's Play sends the new player through the loading
# scene to the tutorial, where the record is made, and from the tutorial's Skip (clicked with xdotool once Alt has freed the
# cursor) to the world, with the record still there and no gold granted.
set -euo pipefail
game=$1 savetool=$2 config=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
cat > "$out/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
game=$1 data=$2
source "$XGAME"
start_game "$game" --data-dir "$data" --width 1280 --height 720
# The menu's Play, pressed until it answers: a panel covers the menu while the adverts start.
for _ in $(seq 90); do
  grep -q "Scene loaded: TutorialScene" "$data/stonemere.log" 2>/dev/null && break
  xdotool mousemove --window "$window" 640 452 click 1
  sleep 2
done
# The tutorial's controls start once its land is ready (slow in sanitizer builds).
wait_for_log "$data/stonemere.log" "Keyboard and mouse controls ready"
sleep 3
xdotool keydown alt
sleep 0.3
xdotool keyup alt
sleep 0.5
# Skip, below the counters in the top right corner of a 1280 x 720 window.
xdotool mousemove --window "$window" 1206 132 click 1
for _ in $(seq 600); do
  grep -q "Scene loaded: World" "$data/stonemere.log" && break
  sleep 0.1
done
sleep 1
kill $pid
wait $pid 2>/dev/null || true
DRIVE
chmod +x "$out/drive.sh"
export XGAME="$(cd "$(dirname "$0")" && pwd)/xgame.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$out/drive.sh" "$game" "$out/data"
log="$out/data/stonemere.log"
scenes=$(grep -o "Scene loaded: [A-Za-z]*" "$log" | sed 's/Scene loaded: //' | tr '\n' ' ')
echo "scenes: $scenes"
[[ "$scenes" =~ ^Loading\ Menu\ Loading\ TutorialScene\ Loading\ World ]] || { echo "expected the menu, the tutorial, then the world"; exit 1; }
record=$("$savetool" --key-file "$config/save.json" decode "$out/data/SavesData/SaveData.dat")
gold=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["Gold"])' "$record")
[ "$gold" = "0" ] || [ "$gold" = "0.0" ] || { echo "skipping granted gold: $gold"; exit 1; }
echo "a new player reached the world through the tutorial"
