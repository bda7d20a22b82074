#!/usr/bin/env bash
# Measures the engine side by side with a peer engine (Debian's multi-variant UCI engine playing
# xiangqi, single thread) and prints two ratios:
#   perft: the peer's perft 5 time over ours from the start position (goal: at least 1);
#   search: our search nodes per second over the peer's at a fixed move time (goal: at least 2).
# Usage: bench/compare_peer.sh [search millis]   (default 5000)
set -euo pipefail
cd "$(dirname "$0")/.."
millis=${1:-5000}
peer=/usr/games/fairy-stockfish
start="rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"

[ -x "$peer" ] || scripts/setup.sh fairy-stockfish
[ -x build/release/bench/engine_bench ] || scripts/build.sh release >/dev/null
bench=build/release/bench/engine_bench

coproc PEER { "$peer"; }
send() { echo "$1" >&"${PEER[1]}"; }
# Reads the peer's lines until one starts with $1; the line is left in $line, the one before in $prev.
await() {
  prev=""
  while IFS= read -r -t 600 line <&"${PEER[0]}"; do
    [[ $line == "$1"* ]] && return 0
    prev=$line
  done
  echo "peer engine stopped answering" >&2
  exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

send uci
send "setoption name UCI_Variant value xiangqi"
send "setoption name Threads value 1"
send isready
await readyok
send "position startpos"
t0=$(now_ms)
send "go perft 5"
await "Nodes searched"
peer_perft_ms=$(($(now_ms) - t0))
peer_perft_nodes=${line##* }
send "go movetime $millis"
await bestmove
peer_nps=$(sed -n 's/.* nps \([0-9]*\).*/\1/p' <<<"$prev")
send quit

ours_perft=$("$bench" perft "$start" 5)
ours_search=$("$bench" search "$start" "$millis")
ours_perft_ms=$(sed -n 's/.* ms=\([0-9]*\).*/\1/p' <<<"$ours_perft")
ours_nps=$(sed -n 's/.* nps=\([0-9]*\).*/\1/p' <<<"$ours_search")

echo "peer perft 5: nodes=$peer_perft_nodes ms=$peer_perft_ms"
echo "ours perft 5: $ours_perft"
echo "peer search:  nps=$peer_nps (go movetime $millis)"
echo "ours search:  $ours_search"
awk -v p="$peer_perft_ms" -v o="$ours_perft_ms" -v pn="$peer_nps" -v on="$ours_nps" 'BEGIN {
  printf "perft ratio (peer time / our time): %.2f\n", p / (o > 0 ? o : 1)
  printf "search ratio (our nps / peer nps): %.2f\n", on / (pn > 0 ? pn : 1)
}'
