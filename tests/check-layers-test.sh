#!/usr/bin/env bash
# The folder check passes the game's own sources and a small tree whose folders include only
# downwards or beside themselves, and fails, naming the files, on a tree whose folders include
# each other, on one whose platform includes game code and on one whose folders include upwards
# (every such include listed) or sit outside the order.
set -uo pipefail
check=$1
sources=$2
fixtures=$(dirname "$0")/layers
failed=0

fail() { echo "FAIL: $*"; failed=1; }

# passes TREE
passes() {
  local output
  output=$("$check" "$1" 2>&1) || fail "$1 should pass: $output"
}

# fails TREE TEXT...: the check exits 1 and its message holds every TEXT.
fails() {
  local tree=$1 output status
  shift
  output=$("$check" "$tree" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "$tree should fail with 1, got $status: $output"
  for text in "$@"; do
    grep -qF -- "$text" <<< "$output" || fail "$tree: the message lacks '$text': $output"
  done
}

passes "$sources"
passes "$fixtures/clean"
fails "$fixtures/cycle" "cycle: data, ui" "data/Record.h includes ui/Screen.h" "ui/Screen.h includes data/Record.h"
fails "$fixtures/upward" "platform includes game code" "platform/voxel/World.h includes data/Record.h"
fails "$fixtures/against" "include a folder above them" \
  "against/building/Tool.h includes ui/Slot.h" "against/input/Keys.h includes player/Body.h" \
  "no place in the order of scripts/check-layers: gadgets"
if "$check" "$fixtures/against" 2>&1 | grep -q "Gadget.h includes"; then fail "an unplaced folder's include named as upward"; fi
# The platform tree of the cycle fixture is not part of its cycle.
if "$check" "$fixtures/cycle" 2>&1 | grep -q "cycle: .*platform"; then fail "platform named in the cycle"; fi
[ "$failed" -eq 0 ] && echo "folder check: every case as expected"
exit "$failed"
