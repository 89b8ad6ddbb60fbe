#!/usr/bin/env bash
# The window's frame time, measured the same way every time: two cores, a fixed played
# script at a fixed step, five runs; prints the median of the runs' medians and of their
# 95th percentiles, with what the last run drew, and the start-up (main to the splash
# screen's first frame, and exec to exit of that one-frame run). Starts its own Xvfb
# without a display.
# Usage: scripts/bench-window.sh [--size WxH] [--runs N] [--frames N] [--cores LIST]
set -euo pipefail
cd "$(dirname "$0")/.."
size=540x960 runs=5 frames=900 cores=0,1
while [ $# -gt 0 ]; do
  case "$1" in
  --size) size=$2; shift 2 ;;
  --runs) runs=$2; shift 2 ;;
  --frames) frames=$2; shift 2 ;;
  --cores) cores=$2; shift 2 ;;
  *) echo "bench-window: unknown option '$1' (--size WxH, --runs N, --frames N, --cores LIST)" >&2
     exit 2 ;;
  esac
done
for v in "$runs" "$frames"; do
  [[ "$v" =~ ^[1-9][0-9]*$ ]] || { echo "bench-window: '$v' is not a positive whole number" >&2; exit 2; }
done
game=${BARONG:-build/default/barong}
[ -x "$game" ] || { echo "bench-window: no game at $game (build first: bash scripts/build.sh default)" >&2; exit 2; }
# Counts the driver's heap allocations too; without it the figure is -1.
counter=$(dirname "$game")/bench/libbarong_malloc_count.so
preload=
[ -f "$counter" ] && preload=$(realpath "$counter")
tmp=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # Big enough for the tallest size measured.
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  [ -s "$tmp/display" ] || { echo "bench-window: Xvfb would not start" >&2; exit 3; }
  export DISPLAY=":$(head -n1 "$tmp/display")"
fi

# A played run: start, then change lane, jump and slide every second or so, with lives
# enough that the run never ends inside the measurement.
{
  echo "0.3 click BtnPlayGame"
  for t in $(seq 2 1 40); do
    case $((t % 4)) in 0) k=A ;; 1) k=W ;; 2) k=D ;; 3) k=S ;; esac
    echo "$t key $k"
  done
} >"$tmp/play.txt"

echo "load: $(uptime | sed 's/.*load average: //')" >&2
for r in $(seq "$runs"); do
  LD_PRELOAD=$preload taskset -c "$cores" "$game" --scene 3 --pref tutorial=6 --pref story=1i --lives 99 --mute \
    --prefs-dir "$tmp/prefs$r" --size "$size" --dt 0.016666667 --bench-frames "$frames" \
    --input "$tmp/play.txt" --log-level error | tail -n 1 >"$tmp/run$r.json"
  echo "run $r: $(cat "$tmp/run$r.json")" >&2
  # Start-up as a player meets it: the splash screen's first frame, then straight out.
  t0=$(date +%s%N)
  LD_PRELOAD=$preload taskset -c "$cores" "$game" --mute --prefs-dir "$tmp/start$r" \
    --size "$size" --bench-frames 1 --log-level error | tail -n 1 >"$tmp/start$r.json"
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000)) >"$tmp/start$r.us"
done

field() { sed -n "s/.*\"$1\": \([^,}]*\).*/\1/p" "$2" | tr -d '"'; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
med=$(for r in $(seq "$runs"); do field medianMs "$tmp/run$r.json"; done | median)
p95=$(for r in $(seq "$runs"); do field p95Ms "$tmp/run$r.json"; done | median)
first=$(for r in $(seq "$runs"); do field firstFrameMs "$tmp/start$r.json"; done | median)
whole=$(for r in $(seq "$runs"); do cat "$tmp/start$r.us"; done | median)
last="$tmp/run$runs.json"
printf '{"size": "%s", "runs": %d, "frames": %d, "medianMs": %s, "p95Ms": %s' \
  "$size" "$runs" "$frames" "$med" "$p95"
printf ', "firstFrameMs": %s, "startToExitMs": %s' "${first:-null}" "$(awk -v u="$whole" 'BEGIN {printf "%.1f", u / 1000}')"
for f in tickMedianMs swapMedianMs drawCalls triangles instances particles driverAllocsPerFrame; do
  printf ', "%s": %s' "$f" "$(field "$f" "$last")"
done
printf ', "context": "%s"' "$(sed -n 's/.*"context": "\([^"]*\)".*/\1/p' "$last")"
printf ', "load": "%s"}\n' "$(uptime | sed 's/.*load average: //')"
