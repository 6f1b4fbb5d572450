#!/usr/bin/env bash
# pack-data.sh <source root> <generated root> <archive>
# Packs <source root>/data and <generated root>/data into one zip archive with
# entries named "data/...", in a fixed order so the same input gives the same archive.
# The editor's font description, which the editor reads from "ZereriData/...",
# goes in under that name.
set -euo pipefail
src=$1
gen=$2
out=$3
# Each run packs in a folder of its own beside the archive, so that two runs
# at once (two fuzz builds in one build folder) do not write into one file;
# the finished archive is renamed over the old one.
work=$(mktemp -d "$out.XXXXXX")
trap 'rm -rf "$work"' EXIT
tmp="$work/archive.zip"
for root in "$src" "$gen"; do
  for top in data ZereriData; do
    if [ -d "$root/$top" ] && [ -n "$(cd "$root" && find "$top" -type f -print -quit)" ]; then
      (cd "$root" && find "$top" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D "$tmp" -@)
    fi
  done
done
if [ ! -f "$tmp" ]; then
  # An archive with no entries still is a valid package.
  { printf 'PK\005\006'; head -c 18 /dev/zero; } > "$tmp"
fi
mv "$tmp" "$out"
