# Writes tests/e2e/tarnloc/passes.cases (messages padded to 74 columns).
# Run from tests/e2e/tarnloc.
def m(t): return "> " + t.ljust(74)
OBJ = """file m.txt
| MB 251B m
| AD 8 3
| AS W0 0
| CO 1 x
| ST 1 XRY1 code
| AS S1 4
| SB 1
| LD 01 02 03 04
| ME

run mkobj -o m.out m.txt"""
text = """# tarnloc from the description to the end of pass 1: the description
# found beside the program, objects bound to load modules, pass 1 over them.

=== no objects: W113 and no output
env COPYRIGHT=VELMORA
run tarnloc
{W113}
status 0
no-file a.abs
run tarnloc -q
{Wq}
{W113}
run tarnloc -v
~ V001 (1): Output format: IEEE 695
~ V004 (1): Warning level 8
~ V007 (1): Found file <251.dsc> via path
~ etc/251.dsc
~ W113 (1): No .out files found to locate
status 0

=== descriptions and objects that cannot be read
env COPYRIGHT=VELMORA
run tarnloc -dnone.dsc m.out
{F401}
status 2
run tarnloc nothere.out
{E207}
status 1
no-file a.abs
run tarnloc -err -o prog.abs nothere.out
!~ E207
status 1
expect-file prog.elc
| {E207raw}

run tarnloc -err -w0
no-file a.elc
status 0

=== the files in progress under -v
env COPYRIGHT=VELMORA
{OBJ}
run lcrecord -v m.out
~ V002 (1): Starting pass 1
~ tarnloc V000 (1): File currently in progress:                             
~               m.out
~ V002 (1): Starting pass 2
~ @ write 1 0xff0000 raw 01 02 03 04

=== load modules of the description without an object
env COPYRIGHT=VELMORA
{OBJ}
copy etc/251.dsc base.dsc
file lm.txt
| software {
|   load_mod m;
|   load_mod util;
| }

sh sed '/^software/,$d' base.dsc > two.dsc && cat lm.txt >> two.dsc
run lcrecord -d two.dsc m.out
{W140}
> @ begin
{W114q}
> @ debug
> @ write 1 0xff0000 raw 01 02 03 04
> @ end
status 0

=== publics: defined once over all files, assigned once
env COPYRIGHT=VELMORA
file a.txt
| MB 251B a
| AD 8 3
| AS W0 0
| CO 1 x
| NI 1 _main
| AS I1 5
| ME

sh sed 's/MB 251B a/MB 251B b/' a.txt > b.txt
sh sed 's/NI 1 _main/NI 2 _other/; s/MB 251B a/MB 251B c/' a.txt > c.txt
file d.txt
| MB 251B d
| AD 8 3
| AS W0 0
| CO 1 x
| NI 1 _main
| AS I1 5
| AS I1 6
| ME

run sh -c "for f in a b c d; do ${BIN}/../tests/mkobj -o $f.out $f.txt; done"
run tarnloc a.out b.out
{E220}
status 1
run tarnloc c.out
{E203}
status 1
run tarnloc d.out
{E221}
status 1
run lcrecord a.out
~ @ end
status 0

=== externals must find a public with a value in some object
env COPYRIGHT=VELMORA
file m.txt
| MB 251B m
| AD 8 3
| AS W0 0
| CO 1 x
| NX 1 _nosuch
| NX 2 _helper
| NX 3 __lc_bs
| ME

file u.txt
| MB 251B u
| AD 8 3
| AS W0 0
| CO 1 x
| NI 1 _helper
| AS I1 0x10
| ME

run sh -c "${BIN}/../tests/mkobj -o m.out m.txt && ${BIN}/../tests/mkobj -o u.out u.txt"
run tarnloc m.out u.out
{E243}
status 1
run tarnloc u.out m.out
{E243}
status 1

=== a description error stops the run with the description's name in the header
env COPYRIGHT=VELMORA
{OBJ}
file bad.dsc
| cpu { bogus; }

run tarnloc -dbad.dsc m.out
~ E264 (0) bad.dsc: 
status 1
"""
sub = {
    "OBJ": OBJ,
    "W113": m("tarnloc W113 (1): No .out files found to locate"),
    "Wq": m("tarnloc W122 (2): Illegal option: q (-H or -? for help)"),
    "V001": m("tarnloc V001 (1): Output format: IEEE 695"),
    "V004": m("tarnloc V004 (1): Warning level 8"),
    "F401": m("tarnloc F401 (0): Cannot open none.dsc"),
    "E207": m("tarnloc E207 (0): Cannot open nothere.out"),
    "E207raw": "tarnloc E207 (0): Cannot open nothere.out".ljust(74),
    "E220": m("tarnloc E220 (0) b.out: Symbol '_main' already defined in <a.out>"),
    "E203": m("tarnloc E203 (0) c.out: Illegal object, assignment of non existing var I1"),
    "E221": m("tarnloc E221 (0) d.out: Illegal object, multi assignment on I1"),
    "E243": m("tarnloc E243 (0): Cannot find global symbol _nosuch"),
    "W140": m("tarnloc W140 (3): File util not found as a parameter"),
    "W114q": m("tarnloc W114 (1) m.out: Cannot find start label ??"),
}
for k, v in sub.items():
    text = text.replace("{" + k + "}", v)
open("passes.cases", "w").write(text)
