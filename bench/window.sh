#!/usr/bin/env bash
# A real window under a virtual X server (Xvfb): the CPU the game and the X server use while the
# window sits on the home screen, and how long the first frame takes to appear.
#
#   bench/window.sh [BUILD_DIR] [REFERENCE_BUILD_DIR]
#
# With a reference build (the same program before a change) both are measured in the same run
# and printed side by side. Each run: a new game of profile 1 without the built-in player, left
# alone; CPU is sampled from /proc over 20 s after 8 s of start-up; the first frame is the time
# the game logs ("First frame shown ... ms after start"; a build without that line shows "-").
set -euo pipefail

build="${1:-build}"
reference="${2:-}"
command -v Xvfb >/dev/null || { echo "window.sh: needs Xvfb (scripts/bootstrap installs it)" >&2; exit 2; }

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

measure() {  # name build -> "name game% xserver% first_ms"
  local name=$1 dir=$2 data="$work/data-$1"
  # A first short run warms the file cache, so the measured start is a warm one.
  DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$dir/keelstone" --data-dir "$work/warm-$1" \
    --assets "$dir/assets" --new-game 1 --window-scale 0.4 --max-seconds 1 >/dev/null 2>&1 || true
  DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$dir/keelstone" --data-dir "$data" \
    --assets "$dir/assets" --new-game 1 --window-scale 0.4 >"$work/$name.out" 2>&1 &
  local game=$!
  sleep 8
  local g0 x0 g1 x1
  g0=$(ticks $game); x0=$(ticks $xvfb)
  sleep 20
  g1=$(ticks $game); x1=$(ticks $xvfb)
  kill $game; wait $game 2>/dev/null || true
  local first
  first=$(grep -o 'First frame shown [0-9]* ms' "$data/keelstone.log" | head -1 | awk '{print $4}' || true)
  awk -v n="$name" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v f="${first:--}" \
    'BEGIN { printf "%-10s %10.1f %12.1f %16s\n", n, 100 * g / hz / 20, 100 * x / hz / 20, f }'
}

printf '%-10s %10s %12s %16s\n' build game_cpu_% xserver_cpu_% first_frame_ms
measure ours "$build"
[ -n "$reference" ] && measure reference "$reference"
echo "goal: game <= 2 % of a core; first frame <= 150 ms (warm)"
