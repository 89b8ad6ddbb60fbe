#!/usr/bin/env bash
# Soak under the sanitizers (the asan-clang build): N autopilot seeds, each run twice side
# by side, in parallel; then the window for 3,000 played frames with leak checking.
#   scripts/soak.sh N
# Fails on any sanitizer report, any exit but 0, or two runs of one seed that differ
# (trace or summary). Leaks the system's own libraries keep until exit are suppressed by
# library name in tests/window/lsan.supp; nothing else is.
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:-}"
if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/soak.sh N (the number of seeds, 1 or more)" >&2
  exit 2
fi
bash scripts/setup.sh
cmake --preset asan-clang >/dev/null
cmake --build --preset asan-clang -j "$(nproc 2>/dev/null || echo 2)" --target barong-sim barong keep_loaded
bin=build/asan-clang
out="$bin/soak"
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SIM="$bin/barong-sim" OUT="$out"

one_seed() {
  local s=$1 k pid rc=0 pids=()
  for k in a b; do
    "$SIM" --scene 3 --pref tutorial=6 --pref story=1i --autoplay --seed "$s" \
      --trace "$OUT/$s.$k.jsonl" >"$OUT/$s.$k.out" 2>"$OUT/$s.$k.err" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
  local why=""
  [ "$rc" -eq 0 ] || why="exit code"
  grep -qE 'Sanitizer|runtime error' "$OUT/$s.a.err" "$OUT/$s.b.err" && why="sanitizer report"
  cmp -s "$OUT/$s.a.jsonl" "$OUT/$s.b.jsonl" || why="${why:+$why, }traces differ"
  # The summaries differ only in the wall-clock figure.
  diff -q <(sed 's/"simMsPerFrame":[^,}]*//' "$OUT/$s.a.out") \
    <(sed 's/"simMsPerFrame":[^,}]*//' "$OUT/$s.b.out") >/dev/null || why="${why:+$why, }summaries differ"
  if [ -n "$why" ]; then
    echo "soak: seed $s FAILED ($why): $OUT/$s.*"
    return 1
  fi
  echo "seed $s $(sed -E 's/.*"result":"([a-z]+)","frames":([0-9]+).*/\1 after \2 frames/' "$OUT/$s.a.out")"
  rm -f "$OUT/$s".*
}
export -f one_seed

start=$(date +%s)
jobs=$(( $(nproc 2>/dev/null || echo 2) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
fail=0
seq 1 "$n" | xargs -P "$jobs" -I{} bash -c 'one_seed {}' >"$out/seeds.txt" || fail=1
sort -n -k2 "$out/seeds.txt" | grep FAILED || true
echo "soak: $n seeds, $(grep -c '^seed' "$out/seeds.txt") clean and repeatable," \
  "$(grep -c ' won ' "$out/seeds.txt") won, $(grep -c ' dead ' "$out/seeds.txt") lost," \
  "in $(( $(date +%s) - start )) s"

# The window: 3,000 frames of play at a fixed step, with the GL error check.
play="$out/play.txt"
{
  echo "0.3 click BtnPlayGame"
  t=10
  while [ "$t" -lt 500 ]; do
    for k in A D W S D A; do echo "$((t / 10)).$((t % 10)) key $k"; t=$((t + 7)); done
  done
} >"$play"
export LSAN_OPTIONS="suppressions=$PWD/tests/window/lsan.supp:print_suppressions=1"
export ASAN_OPTIONS="detect_leaks=1"
run=(--scene 3 --pref tutorial=6 --pref story=1i --seed 1 --prefs-dir "$out/window-prefs" --frames 3000
  --dt 0.016666667 --check-gl --log-level info --input "$play")
# Libraries stay loaded to the end (tests/window/keep_loaded.c), so a driver's memory at
# exit is not mistaken for a leak in an unloaded module.
launch=(env LD_PRELOAD="$PWD/$bin/tests/window/keep_loaded.so" "$bin/barong")
# On an X server of its own, never the desktop it was started from.
launch=(env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" "${launch[@]}")
start=$(date +%s)
if "${launch[@]}" "${run[@]}" >"$out/window.out" 2>"$out/window.err" &&
  grep -q 'GL errors: 0 in 3000 frames' "$out/window.err" &&
  ! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error' "$out/window.err"; then
  echo "soak: the window played 3000 frames clean in $(( $(date +%s) - start )) s;" \
    "suppressed at exit (count, bytes, library):" \
    "$(awk '/^Suppressions used/ {on = 1; next} on && $3 != "template" && NF == 3 {printf "%s %s %s; ", $1, $2, $3}' "$out/window.err")"
else
  echo "soak: the window FAILED: $out/window.err"
  grep -E 'ERROR|SUMMARY|runtime error|GL error' "$out/window.err" | head -5
  fail=1
fi
exit "$fail"
