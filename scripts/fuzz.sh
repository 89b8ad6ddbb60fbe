#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS, side by side (one process each), starting from
# the seeds in tests/fuzz/corpus (copied, so the tree's seeds stay small):
#   scripts/fuzz.sh SECONDS
# A crash, an uncaught exception, a sanitizer report or an input that takes over 10 s
# fails the run; the input that did it is kept under build/asan-clang/fuzz-runs/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-}"
if ! [[ "$secs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS (a whole number, 1 or more)" >&2
  exit 2
fi
targets=(input_script prefs options replay)
bash scripts/setup.sh
cmake --preset asan-clang >/dev/null
cmake --build --preset asan-clang -j "$(nproc 2>/dev/null || echo 2)" \
  --target "${targets[@]/#/fuzz_}"
out=build/asan-clang/fuzz-runs
rm -rf "$out"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/$t/corpus" "$out/$t/crashes"
  build/asan-clang/tests/fuzz/"fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$out/$t/crashes/" \
    "$out/$t/corpus" "tests/fuzz/corpus/$t" >"$out/$t/log.txt" 2>&1 &
  pids+=($!)
done
fail=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; fail=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t/log.txt" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$out/$t/log.txt" | tail -1)
  inputs=$(find "$out/$t/corpus" -type f | wc -l)
  echo "fuzz $t: $status, ${runs:-0} runs in ${secs} s, ${cov:-cov: ?}, corpus $inputs inputs"
  if [ "$status" = FAILED ]; then
    grep -E 'ERROR|runtime error|deadly signal|Timeout|SUMMARY' "$out/$t/log.txt" | head -5 >&2
    ls "$out/$t/crashes" >&2
  fi
done
exit "$fail"
