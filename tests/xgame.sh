# Shared by the tests that play the game in a virtual X server with xdotool: their drive scripts
# source it (the test exports its path as XGAME).

# start_game GAME ARGS...: starts the game in the background ($pid), stops it when the script
# ends, and waits for its window ($window), which gets the focus.
start_game() {
  "$@" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    xdotool search --name Stonemere >/dev/null 2>&1 && break
    sleep 0.1
  done
  window=$(xdotool search --name Stonemere | head -1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
}

# wait_for_log FILE PATTERN: until FILE has a line matching PATTERN, three minutes at most
# (sanitizer builds on two cores are slow); the caller's next check says if it never came.
wait_for_log() {
  for _ in $(seq 1800); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 0
}
