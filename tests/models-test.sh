#!/usr/bin/env bash
# The building models in content/models are exactly what the model generator writes.
set -euo pipefail
generator=$1
models=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work" > /dev/null
for file in "$work"/*.vox; do
  cmp -s "$file" "$models/$(basename "$file")" || { echo "$(basename "$file") differs from the generator's output: run stonemere-modelgen"; exit 1; }
done
echo "models up to date"
