#!/usr/bin/env bash
# The save tool round-trips a record: JSON -> save file -> JSON -> save file -> the same JSON,
# and says why a damaged file does not load.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
key="$work/key.json"
echo '{"savedKey":"0f0e0d0c0b0a09080706050403020100"}' > "$key"
cat > "$work/in.json" <<'JSON'
{"NameUser":"Tool \"quoted\"","Gold":12,"Gem":0.1,"Level":2,"Exp":7,"Unknown":[1],
 "ItemDatas":[{"Id":0,"Name":"Stone","Amount":5}],"BuildingUnlocks":[{"Id":0,"AmountBuildingOwn":1}],
 "AutoBuildingSavings":[{"x":1.5,"y":2,"z":-3,"Rotation":90,"Id":0,"BitIndexRemaining":[3,2],"BitWaiting":[1]}]}
JSON
expected='{"NameUser":"Tool \"quoted\"","Gold":12.0,"Gem":0.1,"Level":2,"Exp":7,"AmountBlock":0,"HasRatingGame":false,"CurrentItemInToolBar":null,"ItemDatas":[{"Id":0,"Name":"Stone","Amount":5}],"BuildingUnlocks":[{"Id":0,"AmountBuildingOwn":1,"AmountFreeRemaining":0,"AmountHadBuilding":0}],"AutoBuildingSavings":[{"x":1.5,"y":2.0,"z":-3.0,"IdModelDefinition":0,"Rotation":90,"Id":0,"HasCompleteAutoBuilding":false,"HasActiveAutoBuilding":false,"BitIndexRemaining":[3,2],"BitWaiting":[1]}]}'

"$tool" --key-file "$key" encode "$work/in.json" "$work/a.dat"
[ "$("$tool" --key-file "$key" decode "$work/a.dat")" = "$expected" ] || { echo "decode gave a different text"; exit 1; }
"$tool" --key-file "$key" decode "$work/a.dat" > "$work/a.json"
"$tool" --key-file "$key" encode "$work/a.json" "$work/b.dat"
[ "$("$tool" --key-file "$key" decode "$work/b.dat")" = "$expected" ] || { echo "second round trip differs"; exit 1; }
cmp -s "$work/a.dat" "$work/b.dat" && { echo "two encodings share an IV"; exit 1; }

"$tool" --key-file "$key" check "$work/a.dat" | grep -q ': loads: ' || { echo "check refused a good file"; exit 1; }

head -c 40 "$work/a.dat" > "$work/cut.dat"
if "$tool" --key-file "$key" check "$work/cut.dat" > "$work/out.txt"; then echo "a file cut short passed the check"; exit 1; fi
grep -q "does not load: the file is cut short" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
echo '{"savedKey":"ffffffffffffffffffffffffffffffff"}' > "$work/other.json"
if "$tool" --key-file "$work/other.json" check "$work/a.dat" > "$work/out.txt"; then echo "another key passed"; exit 1; fi
# A wrong key breaks the padding, or (one time in 256) leaves garbage that is not JSON.
grep -q "does not decrypt\|not valid JSON" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
if "$tool" --key-file "$work/missing.json" check "$work/a.dat" 2> "$work/err.txt"; then exit 1; fi
grep -q "missing.json" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
echo "save tool round trip: ok"
