# Shared by the tests that play the game in a virtual X server with xdotool: their drive scripts
# source it (the test exports its path as XGAME).

# start_game GAME ARGS...: starts the game in the background ($pid), stops it when the script
# ends, and waits for its window ($window), which gets the focus.
start_game() {
  "$@" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  window=""
  # Thirty seconds: a sanitizer build on a busy machine is slow to open its window.
  for _ in $(seq 300); do
    window=$(xdotool search --name Stonemere 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the game's window never appeared" >&2; exit 1; }
  focus_window
}

# focus_window: gives $window the keyboard focus, trying again while the window is not yet
# shown; each try is bounded, for a --sync that never sees its event would wait for ever.
focus_window() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0
    timeout 2 xdotool windowactivate --sync "$window" 2>/dev/null || timeout 2 xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.1
  done
  echo "the game's window did not take the focus" >&2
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
