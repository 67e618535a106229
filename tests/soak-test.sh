#!/usr/bin/env bash
# Runs the game headless with random input for SECONDS of game time in a fresh data folder.
set -euo pipefail
game=$1 out=$2 seconds=$3
rm -rf "$out" && mkdir -p "$out"
"$game" --scene World --headless --soak "$seconds" --data-dir "$out/data" 2>"$out/stderr.log" || {
  grep -E "^\[(error|warning)\]|Soak" "$out/stderr.log" | tail -n 40 >&2
  exit 1
}
grep "Soak:" "$out/stderr.log"
