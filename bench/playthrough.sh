#!/usr/bin/env bash
# Whole-process benchmark: one headless playthrough of every shipped profile by the built-in
# player (first replies, time scale 1000), measured from outside with /usr/bin/time. Prints, per
# profile, the wall-clock time of the process, its peak memory and the frames it ran per second
# of real time.
#
#   bench/playthrough.sh [BUILD_DIR] [extra keelstone options...]
#
# BUILD_DIR defaults to ./build; it must hold the keelstone program and its assets folder.
set -euo pipefail

build="${1:-build}"
shift || true
bin="$build/keelstone"
assets="$build/assets"
[ -x "$bin" ] || { echo "playthrough.sh: no program at $bin (build first)" >&2; exit 2; }
[ -f "$assets/Keelstone_db_v1.db" ] || { echo "playthrough.sh: no database in $assets" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mapfile -t profiles < <(sqlite3 "$assets/Keelstone_db_v1.db" "SELECT ID FROM Profile ORDER BY rowid")

printf '%-8s %-24s %10s %12s %10s %12s %s\n' profile name wall_s peak_rss_MB frames frames_per_s ending
status=0
for id in "${profiles[@]}"; do
  name="$(sqlite3 "$assets/Keelstone_db_v1.db" "SELECT Name FROM Profile WHERE ID = $id")"
  data="$work/data-$id"
  transcript="$work/play-$id.jsonl"
  if ! /usr/bin/time -v -o "$work/time-$id.txt" "$bin" --headless --data-dir "$data" --assets "$assets" \
      --new-game "$id" --autoplay first --seed 1 --time-scale 1000 --quit-at-end --max-seconds 10000000 \
      --transcript "$transcript" "$@" >/dev/null 2>"$work/err-$id.txt"; then
    echo "playthrough.sh: profile $id did not finish:" >&2
    tail -3 "$work/err-$id.txt" >&2
    status=1
    continue
  fi
  wall="$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time-$id.txt" |
          awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')"
  rss_kb="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time-$id.txt")"
  frames="$(sed -n 's/.*Played \([0-9]*\) frames.*/\1/p' "$data/keelstone.log" | tail -1)"
  ending="$(grep '"event":"ending"' "$transcript" | sed 's/.*"good":\([a-z]*\).*/good=\1/' | tail -1)"
  awk -v id="$id" -v name="$name" -v wall="$wall" -v rss="$rss_kb" -v frames="$frames" -v ending="$ending" \
    'BEGIN { printf "%-8s %-24s %10.2f %12.1f %10d %12.0f %s\n", id, name, wall, rss / 1024, frames,
             (wall > 0 ? frames / wall : 0), ending }'
done
exit $status
