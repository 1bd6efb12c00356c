#!/usr/bin/env bash
# Plays every shipped life under one seed and keeps the transcripts, or compares them with a kept
# set. Wall-time lines differ between any two runs; numbers are compared by value, so "2.2" and
# "2.200000047683716" are the same amount, while any other change in any line is a difference.
#
#   tests/transcripts/compare-lives.sh record  DIR [BUILD_DIR]   plays lives 1-6 into DIR
#   tests/transcripts/compare-lives.sh compare OLD NEW            exit 1 on a difference
set -euo pipefail

mode="${1:?record or compare}"
if [ "$mode" = record ]; then
  out="${2:?output folder}"
  build="${3:-build}"
  mkdir -p "$out"
  for life in 1 2 3 4 5 6; do
    data="$(mktemp -d)"
    "$build/keelstone" --headless --data-dir "$data" --assets "$build/assets" --new-game "$life" \
      --autoplay first --seed 5 --time-scale 20 --quit-at-end --transcript "$out/life-$life.jsonl" \
      >/dev/null 2>&1
    rm -rf "$data"
  done
  exit 0
fi

old="${2:?old folder}"
new="${3:?new folder}"
python3 - "$old" "$new" <<'PY'
import json, sys, math

def key(line):
    event = json.loads(line)
    # Wall time is the machine's, not the game's.
    for name in ("wall", "wallTime", "wall_s", "elapsed"):
        event.pop(name, None)
    return event

def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        if isinstance(a, (int, float)) and isinstance(b, (int, float)):
            # A float amount carried at most 7 significant digits.
            return math.isclose(a, b, rel_tol=1e-6, abs_tol=1e-4)
        return False
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b

status = 0
for life in range(1, 7):
    old = open(f"{sys.argv[1]}/life-{life}.jsonl").read().splitlines()
    new = open(f"{sys.argv[2]}/life-{life}.jsonl").read().splitlines()
    old = [key(l) for l in old if '"wall' not in l]
    new = [key(l) for l in new if '"wall' not in l]
    bad = [i for i, (a, b) in enumerate(zip(old, new)) if not same(a, b)]
    if len(old) != len(new) or bad:
        status = 1
        at = bad[0] if bad else min(len(old), len(new))
        print(f"life {life}: differs at event {at + 1} ({len(old)} events before, {len(new)} after)")
        if at < len(old): print("  before:", json.dumps(old[at]))
        if at < len(new): print("  after: ", json.dumps(new[at]))
    else:
        print(f"life {life}: {len(old)} events, the same")
sys.exit(status)
PY
