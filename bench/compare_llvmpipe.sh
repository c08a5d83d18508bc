#!/usr/bin/env bash
# Draws the frame benchmark's workload through our renderer and through Mesa's llvmpipe in one
# run, alternating, so the two are measured under the same load: ROUNDS rounds of bench/frame
# at the given render-thread counts, each followed by llvmpipe with the same thread count.
# Installs Mesa's OSMesa (needed by the llvmpipe program only) when it is missing.
#   bench/compare_llvmpipe.sh [ROUNDS] [THREADS...]     e.g. bench/compare_llvmpipe.sh 3 1 4 15
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${1:-3}
shift || true
threads=("$@")
[ ${#threads[@]} -gt 0 ] || threads=(1 "$(nproc)")

for p in libosmesa6-dev libgl-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends libosmesa6-dev libgl-dev
    break
  fi
done
make --no-print-directory release >/dev/null
OUT=build/llvmpipe sh ../shared/bench/llvmpipe/build.sh >/dev/null

for r in $(seq "$rounds"); do
  for n in "${threads[@]}"; do
    echo "== round $r, $n threads: ours"
    pin=()
    [ "$n" -eq 1 ] && pin=(taskset -c 1)
    KQ_RENDER_THREADS=$n "${pin[@]}" build/release/bench/frame/frame_bench --benchmark_filter='frame_' \
      --benchmark_min_time=0.5 2>/dev/null | grep '^run/' | awk '{print $1, $NF}'
    echo "== round $r, $n threads: llvmpipe"
    LP_NUM_THREADS=$n "${pin[@]}" build/llvmpipe/llvmpipe_bench --min-time 0.5
  done
done
