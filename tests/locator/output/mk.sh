# Writes h.out: COUNT bytes (00, 01, ...; default 40) at ADDR in a
# W-MAU-address object, with __start at the section's start unless
# START=no; TWO=ADDR2 adds 40 more bytes at ADDR2 in a second section.
# Usage: MKOBJ=path/to/mkobj sh mk.sh W ADDR [START=no] [COUNT=n] [TWO=ADDR2]
w=$1 addr=$2; shift 2
start=yes count=40 two=
for a in "$@"; do
  case $a in START=*) start=${a#START=} ;; COUNT=*) count=${a#COUNT=} ;; TWO=*) two=${a#TWO=} ;; esac
done
bytes() { i=0; while [ $i -lt $1 ]; do printf ' %02X' $((i % 256)); i=$((i + 1)); done; }
{
  echo "MB 251B h"
  echo "AD 8 $w M"
  echo "AS W0 0"
  echo "CO 1 x"
  echo "ST 1 AXY0 code"
  echo "AS L1 $addr"
  echo "AS S1 $count"
  if [ -n "$two" ]; then echo "ST 2 AXY0 low"; echo "AS L2 $two"; echo "AS S2 40"; fi
  if [ "$start" != no ]; then echo "NI 1 __start"; echo "AS I1 L1"; fi
  if [ -n "$two" ]; then echo "SB 2"; echo "LD$(bytes 40)"; fi
  echo "SB 1"
  echo "LD$(bytes $count)"
  echo "ME"
} > h.txt
"$MKOBJ" -o h.out h.txt
