#!/usr/bin/env bash
# What the game does at start-up with its data folder and its arguments, run as real processes:
# the settings files are written when missing, a second copy on the same data folder is turned
# away, and bad arguments or content stop the game with a message and a non-zero status.
set -uo pipefail
game=$1 content=$2 config=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# First run: the files a player may edit are written with their defaults.
data="$out/first"
if "$game" --headless --frames 2 --data-dir "$data" 2>"$out/first.log"; then
  grep -q '"mouseSensitivity": 1.0' "$data/controls.json" || fail "controls.json was not written with its defaults"
  grep -q '"ViewDistance": 8' "$data/render.json" || fail "render.json was not written with its defaults"
else
  fail "the first run failed: $(tail -n 5 "$out/first.log")"
fi

# The game opens on its menu, reached through the loading scene.
"$game" --headless --frames 12 --data-dir "$out/menu" 2>"$out/menu.log" || fail "the menu run failed: $(tail -n 5 "$out/menu.log")"
[ "$(grep -o "Scene loaded: .*" "$out/menu.log" | tr '\n' ' ')" = "Scene loaded: Loading Scene loaded: Menu " ] ||
  fail "the game did not open on the menu through the loading scene: $(grep "Scene loaded" "$out/menu.log")"

# A second copy on the same data folder stops before touching it, naming the first.
data="$out/shared"
"$game" --headless --frames 100000000 --data-dir "$data" 2>"$out/holder.log" &
holder=$!
for _ in $(seq 1 600); do
  [ "$(cat "$data/stonemere.lock" 2>/dev/null)" = "$holder" ] && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.1
done
if [ "$(cat "$data/stonemere.lock" 2>/dev/null)" != "$holder" ]; then
  fail "the first copy did not take the data folder: $(tail -n 5 "$out/holder.log")"
else
  if "$game" --headless --frames 1 --data-dir "$data" 2>"$out/second.log"; then
    fail "a second copy on the same data folder ran"
  fi
  grep -q "Another Stonemere (process $holder) is using the data folder $data" "$out/second.log" ||
    fail "the second copy did not name the first: $(cat "$out/second.log")"
  [ ! -e "$data/stonemere.log.old" ] || fail "the second copy rotated the first one's log"
fi
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
# Once the first has gone, the folder is free again.
"$game" --headless --frames 1 --data-dir "$data" 2>"$out/after.log" || fail "the folder stayed locked: $(tail -n 3 "$out/after.log")"

# An unknown first scene is refused with the scene names, before a window is asked for.
if env -u DISPLAY "$game" --scene Nowhere --data-dir "$out/scene" 2>"$out/scene.log"; then
  fail "an unknown scene started"
fi
grep -q "There is no scene named 'Nowhere'; the scenes are: .*UiDemo.*World" "$out/scene.log" ||
  fail "the unknown scene was not refused with the names: $(cat "$out/scene.log")"
grep -q "game window" "$out/scene.log" && fail "a window was opened for an unknown scene"

# A frame report that cannot be written (its folder is a file) is a failure.
"$game" --headless --frames 2 --data-dir "$out/report" --frame-report "$out/first.log/frames.csv" 2>"$out/report.log"
[ $? = 1 ] || fail "an unwritable frame report did not end the run with 1"
grep -q "Cannot write the frame report" "$out/report.log" || fail "the frame report failure was not logged"

# A world file that does not read stops the game, naming the file and the field.
cp -r "$content" "$out/content"
sed -i 's/"Octaves": [0-9]*/"Octaves": "many"/' "$out/content/world.json"
if STONEMERE_CONTENT="$out/content" "$game" --headless --frames 300 --config-dir "$config" --data-dir "$out/world" \
  2>"$out/world.log"; then
  fail "the game ran with a bad world file"
fi
grep -q "Cannot start: $out/content/world.json: Terrain.Octaves" "$out/world.log" ||
  fail "the bad world file was not named: $(tail -n 3 "$out/world.log")"

# With a window the catalogs are read while it opens: a bad one still stops the game with 1 (no
# crash), naming the file, once the window is open.
if command -v xvfb-run >/dev/null; then
  cp -r "$content" "$out/windowed"
  sed -i '0,/"Price": [0-9]*/s//"Price": "dear"/' "$out/windowed/buildings.json"
  # Without the leak check in an AddressSanitizer build, as for the other tests under Xvfb: Mesa's
  # software driver is unloaded before the check, so what it keeps is reported without a name.
  # The game's own status is kept in a file: xvfb-run's is its own (it fails now and then to
  # clean up its temporary folder).
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" STONEMERE_CONTENT="$out/windowed" xvfb-run -a -s "-screen 0 640x480x24" \
    sh -c '"$@"; echo $? >"$0"' "$out/windowed.status" \
    "$game" --frames 300 --config-dir "$config" --data-dir "$out/windowed-data" 2>"$out/windowed.log"
  status=$(cat "$out/windowed.status" 2>/dev/null || echo "none")
  [ "$status" = 1 ] || fail "a bad catalog with a window ended with $status, not 1"
  grep -q "Cannot start: $out/windowed/buildings.json: .*Price" "$out/windowed.log" ||
    fail "the bad catalog was not named: $(tail -n 3 "$out/windowed.log")"
fi

[ "$failures" = 0 ] && echo "start-up checks passed"
exit $((failures > 0))
