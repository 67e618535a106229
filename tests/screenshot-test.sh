#!/usr/bin/env bash
# Runs the game in a virtual X server for a few seconds and checks its last frame.
set -euo pipefail
game=$1 check=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --scene World --data-dir "$out/data" --width 1280 --height 720 --frames 180 --screenshot "$out/world.png"
"$check" "$out/world.png"
