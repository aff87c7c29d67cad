#!/usr/bin/env bash
# End-to-end speed of the simulator: the benchmark's two 8051 programs
# (bench/*.asm, assembled with sdas8051 and sdld) run by `tarnwin -nw` in
# MCS51 mode to their illegal opcode, and by `s51 -t 8052` to a breakpoint
# at the same byte. Prints both rates and their ratio; tarnwin's run time is
# the whole process less one that only downloads. Best of REPEAT runs.
# Skips s51 when it is missing. Not a pass/fail test.
#   bench_e2e.sh TARNWIN [REPEAT]
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
tarnwin=$(realpath "$1")
repeat=${2:-3}
src=$(cd "$(dirname "$0")/bench" && pwd)

if ! command -v sdas8051 >/dev/null || ! command -v sdld >/dev/null; then
  echo "sdas8051 or sdld missing: not measured"
  exit 0
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarn-bench-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

for program in djnz mixed; do
  sdas8051 -plosgff "$program.rel" "$src/$program.asm"
  sdld -i "$program.ihx" "$program.rel" >/dev/null
  instructions=$(sed -n 's/^; instructions: //p' "$src/$program.asm")
  # The illegal opcode is the image's last byte.
  last=0
  while read -r record; do
    [[ $record == :??????00* ]] || continue
    end=$((0x${record:3:4} + 0x${record:1:2} - 1))
    if ((end > last)); then last=$end; fi
  done <"$program.ihx"
  done_addr=$(printf '0x%x' "$last")

  printf '$mcs51 = "on"\ndn %s.ihx\n' "$program" >load.cmd
  printf '$mcs51 = "on"\ndn %s.ihx\nC\n' "$program" >run.cmd
  "$tarnwin" -nw <run.cmd >run.out 2>&1
  grep -q "illegal opcode" run.out || { echo "$program: tarnwin did not reach the illegal opcode"; cat run.out; exit 1; }
  loaded=$(best "'$tarnwin' -nw <load.cmd")
  ran=$(best "'$tarnwin' -nw <run.cmd")
  tarn_rate=$(awk -v n="$instructions" -v a="$loaded" -v b="$ran" 'BEGIN { printf "%.1f", n / (b - a) / 1e6 }')

  echo "$program loop (e2e, $instructions instructions):"
  echo "  tarnwin -nw, MCS51 mode, trace on  $tarn_rate M instructions/s"
  if command -v s51 >/dev/null; then
    printf 'break %s\nrun\nstate\nquit\n' "$done_addr" >s51.cmd
    s51_best=""
    for ((i = 0; i < repeat; ++i)); do
      s51 -t 8052 -q "$program.ihx" <s51.cmd >s51.out 2>&1 || true
      secs=$(sed -n 's/.*Host usage: \([0-9.e+-]*\) sec.*/\1/p' s51.out)
      s51_best=$(awk -v d="$secs" -v m="$s51_best" 'BEGIN { print (m == "" || d < m) ? d : m }')
    done
    s51_inst=$(sed -n 's/.*Inst= \([0-9]*\).*/\1/p' s51.out)
    s51_rate=$(awk -v n="$s51_inst" -v s="$s51_best" 'BEGIN { printf "%.1f", n / s / 1e6 }')
    echo "  s51 -t 8052                        $s51_rate M instructions/s"
    awk -v a="$tarn_rate" -v b="$s51_rate" 'BEGIN { printf "  ratio tarnwin/s51: %.1f\n", a / b }'
  else
    echo "  s51 -t 8052                        not measured (s51 missing)"
  fi
done
