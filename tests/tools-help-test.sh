#!/usr/bin/env bash
# Every command-line tool answers --help with its usage on standard output, and writes nothing.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for tool in "$@"; do
  name=$(basename "$tool")
  if ! (cd "$work" && "$tool" --help >"$work.out" 2>&1); then
    echo "FAIL: $name --help did not succeed"
    failures=$((failures + 1))
  fi
  grep -qi "usage" "$work.out" || { echo "FAIL: $name --help printed no usage"; failures=$((failures + 1)); }
  if [ -n "$(ls -A "$work")" ]; then
    echo "FAIL: $name --help wrote $(ls -A "$work")"
    failures=$((failures + 1))
    rm -rf "${work:?}"/* "$work"/.[!.]* 2>/dev/null
  fi
done
rm -f "$work.out"
[ "$failures" = 0 ] && echo "$# tools answer --help"
exit $((failures > 0))
