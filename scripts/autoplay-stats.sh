#!/usr/bin/env bash
# Plays seeds 1..N with the autopilot from a fresh profile each, in parallel, and prints
# how they ended: wins, losses by cause (each one listed), distance reached, frames, the
# simulated cost of a frame and the autopilot's share of it.
# Usage: scripts/autoplay-stats.sh [N] [-- SIM-OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20}
shift || true
[ "${1:-}" = "--" ] && shift
if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
  echo "autoplay-stats: N must be a positive whole number, not '$n'" >&2
  exit 2
fi
sim=${BARONG_SIM:-build/default/barong-sim}
if [ ! -x "$sim" ]; then
  echo "autoplay-stats: no simulator at $sim (build first: bash scripts/build.sh default)" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

export sim out
# Each seed's summary line (the last line on standard output) goes to its own file; a
# run that fails to start at all is reported with its exit code.
seq 1 "$n" | xargs -P "$jobs" -I{} bash -c '
  if line=$("$sim" --autoplay --seed {} "$@" 2>"$out/{}.err" | tail -n 1); then
    echo "$line" >"$out/{}.json"
  else
    echo "{\"result\":\"failed\",\"exit\":$?}" >"$out/{}.json"
  fi' _ "$@"

# The summary is one flat JSON object: pull the fields out by name.
for s in $(seq 1 "$n"); do
  l=$(cat "$out/$s.json")
  field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" <<<"$l" | tr -d '"'; }
  echo "$s $(field result) $(field distance) $(field frames) $(field simMsPerFrame)" \
    "$(field lives) $(field angryBar) $(field celulukHealth) $(field autoplayMsPerFrame)"
done | awk -v n="$n" '
  function q(a, k, p,   i) { i = int(p * (k - 1) + 0.5) + 1; return a[i] }
  function sort(a, k,   i, j, t) {
    for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
  }
  {
    seed = $1; res = $2
    if (res == "won") won++
    else {
      cause = res == "failed" ? "did not run" \
            : res == "running" ? "still running at the time limit" \
            : ($6 + 0 <= 0) ? "lives" : ($7 + 0 < 1) ? "angry bar" : res
      causes[cause]++
      lost[++nl] = sprintf("  seed %-4s %-32s distance %s, celuluk health %s", seed, cause, $3, $8)
    }
    if ($3 != "" && $3 != "null") d[++nd] = $3 + 0
    f[++nf] = $4 + 0; ms[++nm] = $5 + 0
    if ($9 != "") ap[++na] = $9 + 0
  }
  END {
    printf "seeds            %d\n", n
    printf "won              %d\n", won
    printf "lost             %d\n", n - won
    for (c in causes) printf "  by %-13s %d\n", c, causes[c]
    for (i = 1; i <= nl; i++) print lost[i]
    sort(d, nd); sort(f, nf); sort(ms, nm); sort(ap, na)
    if (nd) printf "distance         min %.1f  p10 %.1f  median %.1f  p90 %.1f  max %.1f\n", d[1], q(d, nd, .1), q(d, nd, .5), q(d, nd, .9), d[nd]
    printf "frames           min %d  median %d  max %d\n", f[1], q(f, nf, .5), f[nf]
    printf "sim ms / frame   median %.3f  p90 %.3f  max %.3f\n", q(ms, nm, .5), q(ms, nm, .9), ms[nm]
    if (na) printf "autopilot ms     median %.3f  p90 %.3f  max %.3f\n", q(ap, na, .5), q(ap, na, .9), ap[na]
  }'
