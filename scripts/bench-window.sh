#!/usr/bin/env bash
# The window's frame time, measured the same way every time and stated against a floor
# measured beside it: the floor program (bench/window_floor) opens the game's own window
# and GL ES 3 context and only clears and swaps. At each size the game (a fixed played
# script at a fixed step, a fixed seed) and the floor run in turn, N times each, on the
# same cores; it prints per size the median of the runs' medians and of their 95th
# percentiles, the floor's, and the ratios, with what the game's last run drew, then a
# table of them all. Also the start-up (main to the splash screen's first frame, and
# exec to exit of that one-frame run). Always on an Xvfb of its own.
# With --parts it also plays the same run without the interface (--no-ui), without the 3-D
# world (--no-world) and without both, in the same turns, and prints what each part of
# the frame costs against the floor: what is left with neither is the frame's fixed cost
# (the step, the scene target's copy onto the screen, the swap).
# Usage: scripts/bench-window.sh [--size WxH]... [--runs N] [--frames N] [--cores LIST] [--parts]
#   (default sizes 540x960, 1080x1920 and 1080x2340; cores 12,13, the ones kept for
#   benchmarks; BARONG=path and FLOOR=path pick other binaries)
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=() runs=5 frames=900 cores=12,13 parts=0
while [ $# -gt 0 ]; do
  case "$1" in
  --size) sizes+=("$2"); shift 2 ;;
  --runs) runs=$2; shift 2 ;;
  --frames) frames=$2; shift 2 ;;
  --cores) cores=$2; shift 2 ;;
  --parts) parts=1; shift ;;
  *) echo "bench-window: unknown option '$1' (--size WxH, --runs N, --frames N, --cores LIST, --parts)" >&2
     exit 2 ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(540x960 1080x1920 1080x2340)
for v in "$runs" "$frames"; do
  [[ "$v" =~ ^[1-9][0-9]*$ ]] || { echo "bench-window: '$v' is not a positive whole number" >&2; exit 2; }
done
for s in "${sizes[@]}"; do
  [[ "$s" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "bench-window: '$s' is not WxH" >&2; exit 2; }
done
game=${BARONG:-build/default/barong}
floor=${FLOOR:-build/default/bench/barong-floor}
[ -x "$game" ] || { echo "bench-window: no game at $game (build first: bash scripts/build.sh default)" >&2; exit 2; }
[ -x "$floor" ] || { echo "bench-window: no floor program at $floor (build first: bash scripts/build.sh default)" >&2; exit 2; }
# Counts the driver's heap allocations too; without it the figure is -1.
counter=$(dirname "$game")/bench/libbarong_malloc_count.so
preload=
[ -f "$counter" ] && preload=$(realpath "$counter")
tmp=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

# Always an X server of its own, never the desktop the script was started from.
# Big enough for the tallest size measured.
maxw=1 maxh=1
for s in "${sizes[@]}"; do
  maxw=$((${s%x*} > maxw ? ${s%x*} : maxw)) maxh=$((${s#*x} > maxh ? ${s#*x} : maxh))
done
exec 3>"$tmp/display"
# On the same cores: the picture goes through it at every swap, the floor's too.
taskset -c "$cores" Xvfb -displayfd 3 -screen 0 "$((maxw + 64))x$((maxh + 64))x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "bench-window: Xvfb would not start" >&2; exit 3; }
export DISPLAY=":$(head -n1 "$tmp/display")"
unset WAYLAND_DISPLAY

# A played run: start, then change lane, jump and slide every second or so, with lives
# enough that the run never ends inside the measurement.
{
  echo "0.3 click BtnPlayGame"
  for t in $(seq 2 1 40); do
    case $((t % 4)) in 0) k=A ;; 1) k=W ;; 2) k=D ;; 3) k=S ;; esac
    echo "$t key $k"
  done
} >"$tmp/play.txt"

field() { sed -n "s/.*\"$1\": \([^,}]*\).*/\1/p" "$2" | tr -d '"'; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "null"}'; }

play() {  # size, run[, name, flags...]
  local size=$1 run=$2 name=${3:-game}
  shift 2; [ $# -gt 0 ] && shift
  LD_PRELOAD=$preload taskset -c "$cores" "$game" --scene 3 --pref tutorial=6 --pref story=1i \
    --lives 99 --mute --seed 1 --prefs-dir "$tmp/prefs$size-$run-$name" --size "$size" \
    --dt 0.016666667 --bench-frames "$frames" --input "$tmp/play.txt" --log-level error "$@" |
    tail -n 1 >"$tmp/$name$size-$run.json"
  echo "$size $name $run: $(cat "$tmp/$name$size-$run.json")" >&2
}
without() {  # size, run: the same run with parts of the frame left out
  play "$1" "$2" noui --no-ui
  play "$1" "$2" noworld --no-world
  play "$1" "$2" neither --no-ui --no-world
}
clear_only() {  # size, run
  taskset -c "$cores" "$floor" --size "$1" --frames "$frames" | tail -n 1 >"$tmp/floor$1-$2.json"
  echo "$1 floor $2: $(cat "$tmp/floor$1-$2.json")" >&2
}

load_before=$(uptime | sed 's/.*load average: //')
echo "load: $load_before (cores $cores)" >&2
table=() partsTable=()
for size in "${sizes[@]}"; do
  for r in $(seq "$runs"); do
    # Turn about, so a drift in the machine's load falls on both alike.
    if [ $((r % 2)) -eq 1 ]; then
      play "$size" "$r"; [ $parts = 0 ] || without "$size" "$r"; clear_only "$size" "$r"
    else
      clear_only "$size" "$r"; [ $parts = 0 ] || without "$size" "$r"; play "$size" "$r"
    fi
    # Start-up as a player meets it: the splash screen's first frame, then straight out.
    t0=$(date +%s%N)
    LD_PRELOAD=$preload taskset -c "$cores" "$game" --mute --prefs-dir "$tmp/start$size-$r" \
      --size "$size" --bench-frames 1 --log-level error | tail -n 1 >"$tmp/start$size-$r.json"
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000)) >"$tmp/start$size-$r.us"
  done
  all() { for r in $(seq "$runs"); do field "$1" "$tmp/$2$size-$r.json"; done | median; }
  med=$(all medianMs game) p95=$(all p95Ms game) fmed=$(all medianMs floor) fp95=$(all p95Ms floor)
  first=$(all firstFrameMs start)
  whole=$(for r in $(seq "$runs"); do cat "$tmp/start$size-$r.us"; done | median)
  last="$tmp/game$size-$runs.json"
  printf '{"size": "%s", "runs": %d, "frames": %d, "medianMs": %s, "p95Ms": %s' \
    "$size" "$runs" "$frames" "$med" "$p95"
  printf ', "floorMedianMs": %s, "floorP95Ms": %s, "medianOverFloor": %s, "p95OverMedian": %s' \
    "$fmed" "$fp95" "$(ratio "$med" "$fmed")" "$(ratio "$p95" "$med")"
  printf ', "firstFrameMs": %s, "startToExitMs": %s' "${first:-null}" "$(awk -v u="$whole" 'BEGIN {printf "%.1f", u / 1000}')"
  for f in tickMedianMs swapMedianMs drawCalls triangles instances particles driverAllocsPerFrame; do
    v=$(field "$f" "$last")
    printf ', "%s": %s' "$f" "${v:-null}"
  done
  # A string, and missing from games built before it was reported.
  v=$(field scene "$last")
  if [ -n "$v" ]; then printf ', "scene": "%s"' "$v"; else printf ', "scene": null'; fi
  printf ', "context": "%s"' "$(sed -n 's/.*"context": "\([^"]*\)".*/\1/p' "$last")"
  printf ', "load": "%s"}\n' "$(uptime | sed 's/.*load average: //')"
  table+=("$(printf '%-10s %8s %8s %8s %8s %9s %9s' "$size" "$med" "$p95" "$fmed" "$fp95" \
    "$(ratio "$med" "$fmed")" "$(ratio "$p95" "$med")")")
  if [ $parts = 1 ]; then
    nu=$(all medianMs noui) nw=$(all medianMs noworld) ne=$(all medianMs neither)
    # Each part as the frame without it saves; the fixed cost is the frame with neither.
    printf '{"size": "%s", "parts": {"wholeMs": %s, "noUiMs": %s, "noWorldMs": %s, "neitherMs": %s' \
      "$size" "$med" "$nu" "$nw" "$ne"
    printf ', "floorMs": %s, "wholeOverFloor": %s, "neitherOverFloor": %s}}\n' "$fmed" \
      "$(ratio "$med" "$fmed")" "$(ratio "$ne" "$fmed")"
    sub() { awk -v a="$1" -v b="$2" -v f="$fmed" 'BEGIN {printf "%5.2f (%5.2fx)", a - b, (a - b) / f}'; }
    partsTable+=("$(printf '%-10s %14s %14s %14s %14s' "$size" \
      "$(sub "$ne" 0)" "$(sub "$med" "$nw")" "$(sub "$med" "$nu")" "$(sub "$fmed" 0)")")
  fi
done
{
  echo "load before: $load_before; after: $(uptime | sed 's/.*load average: //') (cores $cores)"
  printf '%-10s %8s %8s %8s %8s %9s %9s\n' size "median" "p95" "floor" "floor95" "x floor" "p95/med"
  printf '%s\n' "${table[@]}"
  if [ $parts = 1 ]; then
    echo "what each part costs, ms (x floor): fixed = the frame with neither world nor interface;"
    echo "world = whole - no world; interface = whole - no interface"
    printf '%-10s %14s %14s %14s %14s\n' size fixed world interface floor
    printf '%s\n' "${partsTable[@]}"
  fi
} >&2
