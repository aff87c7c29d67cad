# Writes tests/e2e/tarnloc/grammar.cases (messages padded to 74 columns).
# Run from tests/e2e/tarnloc.
def m(t): return "> " + t.ljust(74)
def mm(t): return t.ljust(74)
HEAD = """file h.txt
| MB 251B bad
| AD 8 3
| AS G 0
"""
text = """# The object scanner and grammar, run by lcgram (the grammar alone, with
# its actions printed) on objects that mkobj writes.

=== tokens: omitted fields, the number zero, a block end of unknown type
file m.txt
| MB 251B m
| AD 8 3 M
| AS W0 0
| NN 1 -
| AT N1 0 37 1 1
| ST 1 XRY1 -
| SA 1 4 0x1234
| AS S1 0x20
| NI 1 _main
| AT I1 - 8 $8100
| AS I1 L1 4 +
| NX 2 _helper
| WX 2 0
| F6 2 code
| BB2 0/4 types
| TY 0x100 N 3 $820005 $820100 $80
| raw f8 07

run mkobj -o m.out m.txt
run lcgram -1 m.out
> == m.out pass 1
> MODULE_BEGIN part 1 letters 251B name 'm'
> SECTION part 3 1 letters XRY1
> SECTION_ALIGN part 3 1 2 4660
> ASSIGN part 3 S1 = 32
> PUBLIC part 4 1 name '_main'
> ATTRIBUTE part 4 I1 - 8 0
> ASSIGN part 4 I1 = L1 4 +
> EXTERNAL part 4 2 name '_helper'
> WEAK part 4 2 = 0
> EXTERNAL_SECTION part 4 2 name 'code'
> EXTERNALS_END part 4
status 0
run lcgram -2 -g m.out
~ TYPE part 5 256 bytes ce03058201008
~ BLOCK_CLOSE part 5 2
!~ SECTION_ALIGN
status 2

=== bytes no token may start with, each with its offset
{HEAD}
run sh -c "for b in 89 8f c0 db 95 9d f3 f5 fa ff; do (cat h.txt; echo raw $b) > b.txt; ${BIN}/../tests/mkobj -o bad.out b.txt; ${BIN}/../tests/lcgram -1 bad.out | sed -n '/^tarnloc/,$p'; done"
{F404}
>               0x11
{F404}
>               0x11
{F406}
{F406}
{F406}
{F406}
{F402}
{F402}
{F402}
{F402}

=== module structure: part directory, overlays, section indexes, order
file nodir.txt
| MB 251B nodir
| AD 8 3 M
| NN 1 x

run mkobj -o nodir.out nodir.txt
run lcgram -1 nodir.out
{F413nodir}
status 2
file overlay.txt
| MB 251B overlay
| AD 8 3
| AS W0 0
| DT 1994 3 1
| ST 1 XR code
| NN 1 a
| NN 2 b
| AS S1 4

run mkobj -o overlay.out overlay.txt
run lcgram -1 overlay.out
{F417}
status 2
file index.txt
| MB 251B index
| AD 8 3
| AS W0 0
| CO 1 remark
| ST 1 XR code
| SA 2 1

run mkobj -o index.out index.txt
run lcgram -1 index.out
{F405}
status 2
file nosect.txt
| MB 251B nosect
| AD 8 3
| AS W0 0
| CO 1 remark
| NI 1 _x
| AS I1 5
| EE 1
| ME

run mkobj -o nosect.out nosect.txt
run lcgram -1 nosect.out
~ EXTERNALS_END part 4
status 0
run lcgram -2 nosect.out
~ MODULE_END part 7
status 0
file order.txt
| MB 251B order
| AD 8 3
| AS W0 0
| LD 01

run mkobj -o order.out order.txt
run lcgram -1 order.out
{F413order}
status 2

=== processor characteristics over several objects
file a.txt
| MB 251B a
| AD 8 3
| AS W0 0
| CO 1 x

file b.txt
| MB 251B b
| AD 16 3
| AS W0 0
| CO 1 x

file c.txt
| MB 8051 c
| AD 8 3
| AS W0 0
| CO 1 x

file d.txt
| MB 251B d
| AD 12 3
| AS W0 0
| CO 1 x

file e.txt
| MB 251B e
| AD 16 5
| AS W0 0
| CO 1 x

run sh -c "for f in a b c d e; do ${BIN}/../tests/mkobj -o $f.out $f.txt; done; cp b.out b2.out"
run lcgram -1 a.out b.out b2.out
{E241}
status 1
run lcgram -1 a.out c.out
{F415}
status 2
run lcgram -1 d.out
{F412d}
status 2
run lcgram -1 e.out
{F412e}
status 2
run lcgram -1 b.out a.out c.out
{E241a}
status 1

=== object name and file name
file named.txt
| MB 251B d/o.obj
| AD 8 3
| AS W0 0
| CO 1 x

run mkobj -o named.out named.txt
run lcgram -1 named.out
{W108}
run sh -c "cp named.out o.out; ${BIN}/../tests/lcgram -1 o.out"
!~ W108

=== the data part is read once for every process of the load module
file p.txt
| MB 251B p
| AD 8 3
| AS W0 0
| CO 1 x
| ST 1 XR code
| BB10 0/4 p p.c 0
| BE
| SB 1
| LD 11 22
| AS G 0
| ME

run mkobj -o p.out p.txt
run lcgram -2 -p 3 p.out
> == p.out pass 2
> MODULE_BEGIN part 1 letters 251B name 'p'
> SECTION part 3 1 letters XR name 'code'
> EXTERNALS_END part 4
> BLOCK_OPEN part 5 10 letters p.c name 'p' 0 0 (dropped)
> BLOCK_CLOSE part 5 10 (dropped)
> DEBUG_END part 5
> SELECT_SECTION part 6 1
> LOAD part 6 bytes 1122
> next process 1
> SELECT_SECTION part 6 1
> LOAD part 6 bytes 1122
> next process 2
> SELECT_SECTION part 6 1
> LOAD part 6 bytes 1122
> MODULE_END part 7
run lcgram -1 -p 3 p.out
!~ next process
!~ LOAD
file empty.txt
| MB 251B empty
| AD 8 3
| AS W0 0
| CO 1 x
| ME

run mkobj -o empty.out empty.txt
run lcgram -2 -p 2 empty.out
> == empty.out pass 2
> MODULE_BEGIN part 1 letters 251B name 'empty'
> EXTERNALS_END part 4
> DEBUG_END part 5
> next process 1
> MODULE_END part 7

=== debug information goes on only for the marked file, and pass 1 stops early
file dbg.txt
| MB 251B dbg
| AD 8 3
| AS W0 0
| CO 1 x
| ST 1 XR code
| BB2 0/4 t
| TY 0x100 N 1
| BE
| BB1 0/4 t2
| NN 3 int
| BE
| BB3 0/4 dbg.c
| BB4 0/4 _f 0 0x101 L1 @F
| BB6 0/4 - 0
| AS N3 5
| BE L1 2 +
| BE 0
| BE
| BB5 0/4 lines 1 2
| BE
| BB10 0/4 dbg dbg.c 0 tool 1 2 3
| BB11 0/4 code 0 1 L1
| BE 4
| BE
| BB0 1
| AS L1 0
| BE
| SB 1
| LR ( L1 X2 ) R1 0

run mkobj -o dbg.out dbg.txt
run lcgram -2 dbg.out
!~ TYPE
~ BLOCK_OPEN part 5 10 letters dbg.c third 'tool' name 'dbg' 0 0 1 2 3 (dropped)
{F413dbg}
status 2
run sh -c "echo ME >> dbg.txt; ${BIN}/../tests/mkobj -o dbg.out dbg.txt; ${BIN}/../tests/lcgram -2 -g dbg.out"
~ BLOCK_OPEN part 5 4 name '_f' 0 0 257 = L1
~ BLOCK_CLOSE part 5 6 = L1 2 +
~ BLOCK_CLOSE part 5 4 = 0
~ BLOCK_OPEN part 5 10 letters dbg.c third 'tool' name 'dbg' 0 0 1 2 3
~ BLOCK_OPEN part 5 11 name 'code' 0 0 1 = L1
~ BLOCK_CLOSE part 5 11 = 4
~ ASSIGN part 5 N3 = 5
~ LOAD_ITEM part 6 ( = L1 , X2
~ LOAD_ITEM part 6 = R1
~ MODULE_END part 7
status 0
run sh -c "head -c 60 dbg.out > cut.out; ${BIN}/../tests/lcgram -2 cut.out | tail -1"
{F413cut}

=== expressions: every shape, and nothing deeper than the parser allows
file x.txt
| MB 251B x
| AD 8 3
| AS W0 0
| CO 1 x
| NI 1 _a
| AS I1 1 2 @- 3 * 4 / 5 @MAX 6 @MIN 7 @MOD 8 < 9 > 1 = 2 /= 3 @AND 4 @OR 5 @XOR
| AS I1 @F @T @93 1 @94 @ABS @NEG @NOT @ESCAPE @90 @91 @9E 2 @9F
| AS I1 1 2 3 @EXT 1 2 3 @ERR 1 2 3 4 @INS 1 2 3 4 @92 + + +
| AS I1 G H1 Q2 O3 W4 N5 X6 P- R7 S8 + + + + + + + + +
| AS I1 1 @IF 2 @ELSE 3 @END
| AS I1 1 @IF 2 @ELSE

run mkobj -o x.out x.txt
run lcgram -1 x.out
~ ASSIGN part 4 I1 = 1 2 @- 3 * 4 / 5 @MAX 6 @MIN 7 @MOD 8 < 9 > 1 = 2 /= 3 @AND 4 @OR 5 @XOR
~ ASSIGN part 4 I1 = @F @T @93 1 @94 @ABS @NEG @NOT @ESCAPE @90 @91 @9E 2 @9F
~ ASSIGN part 4 I1 = 1 2 3 @EXT 1 2 3 @ERR 1 2 3 4 @INS 1 2 3 4 @92 + + +
~ ASSIGN part 4 I1 = G H1 Q2 O3 W4 N5 X6 P R7 S8 + + + + + + + + +
~ ASSIGN part 4 I1 = 1 @IF 2 @ELSE 3 @END
{F413x}
status 2
run sh -c "(head -4 x.txt; printf 'NI 1 _a\\\\nAS I1'; for i in $(seq 200); do printf ' 1'; done; for i in $(seq 199); do printf ' +'; done; echo) > deep.txt; ${BIN}/../tests/mkobj -o deep.out deep.txt; ${BIN}/../tests/lcgram -1 deep.out | tail -1"
{F413deep}
run sh -c "(head -4 x.txt; printf 'NI 1 _a\\\\nAS I1 1'; for i in $(seq 900); do printf ' 1 +'; done; echo) > long.txt; ${BIN}/../tests/mkobj -o long.out long.txt; ${BIN}/../tests/lcgram -1 long.out | tail -1"
> EXTERNALS_END part 4

=== an object cut at every offset ends in an F message
file m.txt
| MB 251B m
| AD 8 3 M
| AS W0 0
| NN 1 -
| AT N1 0 37 1 1
| ST 1 XRY1 code
| SA 1 4
| AS S1 0x20
| NI 1 _main
| AS I1 L1 4 +
| NX 2 _helper
| BB10 0/4 m m.c 0
| BE
| SB 1
| LD 01 02 03 04
| LR #0a0b [ X2 ] ( L1 2 + )
| AS G L1
| ME

run mkobj -o m.out m.txt
run sh -c "n=$(wc -c < m.out); i=0; while [ $i -lt $n ]; do head -c $i m.out > cut.out; ${BIN}/../tests/lcgram -2 cut.out > /dev/null; echo $?; i=$((i+1)); done | sort | uniq -c | sed 's/^ *//'"
> 111 2
run lcgram -2 m.out
~ MODULE_END part 7
status 0
"""
sub = {
    "HEAD": HEAD.rstrip("\n"),
    "F404": m("tarnloc F404 (0) bad.out: Illegal object: Corrupted hex number at offset"),
    "F406": m("tarnloc F406 (0) bad.out: Illegal object: Unknown hex value at offset 0x11")[2:],
    "F402": m("tarnloc F402 (0) bad.out: Illegal object: Unknown command at offset 0x11")[2:],
    "F413nodir": "~ " + mm("tarnloc F413 (0) nodir.out: Illegal object"),
    "F417": "~ " + mm("tarnloc F417 (0) overlay.out: Overlaying not yet done"),
    "F405": "~ " + mm("tarnloc F405 (0) index.out: Illegal section index"),
    "F413order": "~ " + mm("tarnloc F413 (0) order.out: Illegal object"),
    "E241": "~ " + mm("tarnloc E241 (0) b.out: Object for different processor characteristics"),
    "E241a": "~ " + mm("tarnloc E241 (0) a.out: Object for different processor characteristics"),
    "F415": "~ " + mm("tarnloc F415 (0) c.out: Only 251B .out files can be located"),
    "F412d": "~ " + mm("tarnloc F412 (0) d.out: Illegal object, offset 0xc"),
    "F412e": "~ " + mm("tarnloc F412 (0) e.out: Illegal object, offset 0xc"),
    "W108": "~ " + mm("tarnloc W108 (6) named.out: Object name (d/o.obj) differs from filename"),
    "F413dbg": "~ " + mm("tarnloc F413 (0) dbg.out: Illegal object"),
    "F413cut": m("tarnloc F413 (0) cut.out: Illegal object"),
    "F413x": "~ " + mm("tarnloc F413 (0) x.out: Illegal object"),
    "F413deep": m("tarnloc F413 (0) deep.out: Illegal object")[2:],
}
for k, v in sub.items():
    text = text.replace("{" + k + "}", v)
# Lines of shell loops print without the "> " prefix: put it back.
out = []
for line in text.split("\n"):
    if line.startswith("tarnloc "):
        line = "> " + line
    out.append(line)
open("grammar.cases", "w").write("\n".join(out))
