#!/usr/bin/env bash
# Speed of the simulated I/O streams through `tarnwin -nw`:
# - a loop of about 270 million instructions whose program has _simi and
#   _simo but never calls them, run plain and with an input and an output
#   stream open (both internal breakpoints planted): the second should
#   keep at least 90% of the first's speed;
# - a loop that calls _simo 10240 times with a file output stream: the
#   requests served per second.
# Run time is the whole process less one that only loads and downloads.
# Best of REPEAT runs. Not a pass/fail test.
#   sio_bench.sh TARNWIN IEEE695_BUILD [REPEAT]
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
tarnwin=$(realpath "$1")
build=$(realpath "$2")
repeat=${3:-3}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarn-sio-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# The parameters of both procedures: stream R7, port DR0, len WR4.
procs() {
  cat <<EOF
proc _simi $1 $1 type simfn
register stream uchar 15
register port iptr 20
register len uint 18
line 20 $1
end
proc _simo $2 $2 type simfn
register stream uchar 15
register port iptr 20
register len uint 18
line 21 $2
end
EOF
}

header() {
  cat <<EOF
processor 251B
module bench
section config 0xff0080
bytes FE
section buf 0x40
bytes 68 69 0A
type iptr pointer char 3
type simfn function void uchar iptr uint
mod bench code 1 0xff0000 0x30
file bench.c
EOF
}

# 16 * 256 * 256 * 256 DJNZ R6 and their outer loops: mov sp; mov r3,#16;
# mov r4,#0; mov r5,#0; mov r6,#0; djnz r6,$; djnz r5,-4; djnz r4,-6;
# djnz r3,-8; A5 A5.
instructions=$((16 * (256 * 256 * 256 + 256 * 256 + 256 + 1) + 6))
{
  header
  echo "section code 0xff0000"
  echo "bytes 75 81 5F 7B 10 7C 00 7D 00 7E 00 DE FE DD FC DC FA DB F8 A5 A5 22 22"
  echo "proc main 0xff0000 0xff0014"
  echo "line 5 0xff0000"
  echo "end"
  procs 0xff0015 0xff0016
} >loop.txt
"$build" loop.txt loop.abs
: >in.txt

# 40 * 256 calls of _simo(0, 0x40, 3): the counters are R6 and data 0x30.
{
  header
  echo "section code 0xff0000"
  echo "bytes 75 81 5F 7F 00 78 00 79 00 7A 00 7B 40 7C 00 7D 03 7E 00 75 30 28"
  echo "bytes 12 00 21 DE FB D5 30 F8 A5 A5 22 22"
  echo "proc main 0xff0000 0xff001f"
  echo "line 5 0xff0000"
  echo "end"
  procs 0xff0020 0xff0021
} >calls.txt
"$build" calls.txt calls.abs

rate() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.0f", n / (b - a) }'; }

printf 'N loop\ndn\nrst\n' >load.cmd
printf 'N loop\ndn\nrst\nC\n' >plain.cmd
printf 'N loop\ndn\nrst\n0 sio o out.txt\n1 sio i in.txt\nC\n' >planted.cmd
"$tarnwin" -nw <planted.cmd >planted.out 2>&1
grep -q "illegal opcode" planted.out || { echo "the loop did not end"; cat planted.out; exit 1; }
loaded=$(best "'$tarnwin' -nw <load.cmd")
plain=$(best "'$tarnwin' -nw <plain.cmd")
planted=$(best "'$tarnwin' -nw <planted.cmd")
mips() { awk -v a="$1" -v b="$2" -v n="$instructions" 'BEGIN { printf "%.1f M instructions/s (%.2f s)", n / (b - a) / 1e6, b - a }'; }
echo "loop of $instructions instructions, _simi and _simo never called:"
echo "  plain                          $(mips "$loaded" "$plain")"
echo "  both internal breakpoints set  $(mips "$loaded" "$planted")"
awk -v a="$loaded" -v p="$plain" -v q="$planted" 'BEGIN { printf "  speed with them: %.0f%% of the plain run\n", 100 * (p - a) / (q - a) }'

printf 'N calls\ndn\nrst\n' >load.cmd
printf 'N calls\ndn\nrst\n0 sio o out.txt\nC\n' >calls.cmd
"$tarnwin" -nw <calls.cmd >calls.out 2>&1
[[ $(wc -l <out.txt) == 10240 ]] || { echo "not every request was served"; cat calls.out; exit 1; }
loaded=$(best "'$tarnwin' -nw <load.cmd")
served=$(best "'$tarnwin' -nw <calls.cmd")
echo "file output requests (10240 of 3 bytes): $(rate "$loaded" "$served" 10240) served/s"
