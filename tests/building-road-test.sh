#!/usr/bin/env bash
# The road of one building played with real X events (xdotool) in a virtual X server: the shop
# opens with B, its build button opens the placement preview, a click on the ground re-anchors
# the copy, Rotate and Start; a few ghosts are filled by clicks; the Finish button of the
# progress bar pays for the rest; the completion dialog shows the rewards. A second copy then
# previewed on top of the first shows the warning plate, and is cancelled. Screenshots of each
# step are kept in OUT/data/screenshots; the record read back at the end must hold the building,
# paid for and finished.
set -euo pipefail
game=$1 savetool=$2 config=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
# Adverts would cover the screens at their own times: a copy of the settings without them.
cp -r "$config" "$out/config"
sed -i 's/"fullads_enable": *1/"fullads_enable": 0/; s/"banner_enable": *1/"banner_enable": 0/' "$out/config/remote-config.json"
data="$out/data"
options=(--data-dir "$data" --config-dir "$out/config" --width 1280 --height 720 --scene World)

# A first short run makes the record; the player is then given the coins the finish costs.
xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${options[@]}" --frames 120 > "$out/first.txt" 2>&1
"$savetool" --config-dir "$out/config" decode "$data/SavesData/SaveData.dat" > "$out/record.json"
python3 - "$out/record.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
record["Gold"] = 5000
json.dump(record, open(sys.argv[1], "w"))
PY
"$savetool" --config-dir "$out/config" encode "$out/record.json" "$data/SavesData/SaveData.dat"

cat > "$out/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
game=$1; shift
log=$1; shift
source "$XGAME"
start_game "$game" "$@"
# Waits (three minutes at most: sanitizer builds on two cores are slow) until the log has a line
# matching the pattern after the line it had when the step began.
mark=0
begin() { mark=$(wc -l < "$log"); }
await() {
  for _ in $(seq 1800); do
    tail -n +"$((mark + 1))" "$log" | grep -q "$1" && return 0
    sleep 0.1
  done
  echo "waited in vain for: $1"
  exit 1
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
shot() {
  begin
  xdotool key F2
  await "Screenshot saved"
}
# From the log's first line: the world can be ready before the window has the focus.
await "Keyboard and mouse controls ready"
sleep 2
begin; xdotool key b; await "Screen shown: BuildingShop"
sleep 1; shot                                          # the shop
begin; click 1097 537; await "Screen shown: PreviewModelUI"
sleep 1
begin; click 640 470; await "Tap"                      # the copy comes where the click went
begin; click 550 658; sleep 1                          # a quarter turn
shot                                                   # the preview
begin; click 730 658; await "Screen shown: PlayScreen" # start
sleep 2
for _ in 1 2 3 4 5 6; do
  begin; xdotool click 1; await "Tap"; sleep 0.4
done
sleep 1; shot                                          # half filled, with the marker
xdotool keydown alt; sleep 0.2; xdotool keyup alt; sleep 0.5
begin; click 713 578; await "Screen shown: FinishBuilding"
sleep 1; shot                                          # the finish dialog
begin; click 540 452; await "Screen shown: CompleteBuilding"
sleep 2; shot                                          # the completion dialog
begin; click 640 472; await "Screen shown: PlayScreen"
sleep 1
begin; xdotool key b; await "Screen shown: BuildingShop"
begin; click 1097 537; await "Screen shown: PreviewModelUI"
sleep 1
begin; click 640 400; await "Tap"; sleep 1
shot                                                   # a second copy over the first
begin; click 370 658; await "Screen shown: PlayScreen" # cancel
sleep 1
begin; kill $pid; await "Stonemere closed"
wait $pid 2>/dev/null || true
DRIVE
chmod +x "$out/drive.sh"
export XGAME="$(cd "$(dirname "$0")" && pwd)/xgame.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$out/drive.sh" "$game" "$data/stonemere.log" "${options[@]}"

shots=$(ls "$data/screenshots" | wc -l)
[ "$shots" -eq 6 ] || { echo "expected 6 screenshots, found $shots"; exit 1; }
"$savetool" --config-dir "$out/config" decode "$data/SavesData/SaveData.dat" > "$out/after.json"
python3 - "$out/after.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
buildings = record["AutoBuildingSavings"]
assert len(buildings) == 1, f"expected one building, the record has {len(buildings)}"
well = buildings[0]
assert well["Rotation"] == 90, f"the building was turned once, the record says {well['Rotation']}"
# A paid completion marks the building and leaves its cell lists as they were.
assert well["HasCompleteAutoBuilding"], "the paid completion is not marked"
assert len(well["BitWaiting"]) + len(well["BitIndexRemaining"]) > 0, "no cell was left to pay for"
assert record["Gold"] < 5000, f"nothing was paid: {record['Gold']} coins"
assert record["Exp"] > 0 or record["Level"] > 1, "no experience was given"
print(f"the road of one building: ok ({record['Gold']} coins left, level {record['Level']})")
PY
