# Writes tests/e2e/tarnloc/options.cases (messages padded to 74 columns).
# Run from tests/e2e/tarnloc.
def m(t): return "> " + t.ljust(74)
U = """Usage:
       tarnloc [option]... [file]...

Summary of options:
       -H or ?    display options
       -M         produce a locate map file (.map)
       -N         Generate external part 
       -V         display version information
       -d<file>   name of descriptor file, '-' means stdin
       -e         clean up if erroneous result
       -err       redirect errors to a file with extension .elc
       -f<file>   name of invocation file, '-' means stdin
       -f<n>      output format:
                  0 - VIOF 695%s
                  1 - IEEE 695%s
                  2 - Motorola S records%s
                  3 - Intel hex%s
                  4 - OMF251 (Not yet supported)%s
       -g         pass debuginfo to the output
       -o<name>   name of the resulting .abs file
       -p         make a proposal for a v_layout on stdout
       -s         strip debuginfo from the input
       -v         print filename when processed
       -w<n>      suppress messages above warning level 'n'
       file       any file with .out or .dsc extension

       Options and files may appear in any order. """
def usage(mark=1):
    marks = tuple("  (Default)" if mark == i else "" for i in range(5))
    return "\n".join("> " + l if l else ">" for l in (U % marks).split("\n"))
W122 = lambda s: m("tarnloc W122 (2): Illegal option: %s (-H or -? for help)" % s)
out = []
w = out.append
text = """# tarnloc's command line: usage, banner, options, invocation files and the
# messages they give.

=== usage text, exactly
env COPYRIGHT=VELMORA
run tarnloc -?
{U1}
2!~ locator
status 0

=== the format mark follows the chosen format
env COPYRIGHT=VELMORA
run tarnloc -f3 -H
{U3}
status 0

=== unknown letters warn, the usage still ends the run with 0
env COPYRIGHT=VELMORA
run tarnloc -q -H
{Wq}
{U1}
status 0
run tarnloc -qx -H
{Wqx}
{Wx}
{U1}
status 0
run tarnloc -Mpvy -H
{U1}
# D has no meaning; like d it takes the next word as its value.
run tarnloc -D -H
{WD}
{WdashH}
{U1}

=== banner unless COPYRIGHT names the maker
unset COPYRIGHT
run tarnloc -?
2~ MCS251 locator
~ Usage:
env COPYRIGHT=velmora
run tarnloc -?
2~ MCS251 locator
env COPYRIGHT=VELMORA
run tarnloc -?
2!~ MCS251 locator
run tarnloc -V -q x.out
2~ MCS251 locator
!~ W122
status 0
run tarnloc -q -V
2~ MCS251 locator
!~ W122
status 0
run tarnloc -V -?
2~ MCS251 locator
~ Usage:
status 0

=== file names: only .out and .dsc, in any case
env COPYRIGHT=VELMORA
run tarnloc main.c
{F403}
status 2
run tarnloc {LONG}
{F403a}
>               ({LONG}) detected 
status 2
run tarnloc main
{F403b}
status 2
run tarnloc a.dsc b.dsc
{F410}
status 2
run tarnloc -da -db
{F410}
status 2
run tarnloc MAIN.OUT 251.DSC -H
{U1}
status 0

=== invocation files that cannot be read
env COPYRIGHT=VELMORA
run tarnloc -fnone.inv -H
{E207none}
{U1}
status 1
run tarnloc -f none.inv -H
{E207none}
{U1}
status 1
file self.inv
| -fself.inv -q

run tarnloc -fself.inv -H
{E207self}
{Wq}
{U1}
status 1
sh for i in $(seq 1 20); do echo "-fd$((i+1)).inv" > d$i.inv; done
run tarnloc -fd1.inv -H
{E207d17}
{U1}
status 1

=== invocation files hold options and names, several to a line
env COPYRIGHT=VELMORA
file one.inv
| -o first.abs -ftwo.inv
|   -x

file two.inv
| -f3 -w5
| -fone.inv -H

run tarnloc -ftwo.inv
{E207two}
{Wx}
{U3}
status 1
run sh -c "echo -q -H | ${BIN}/tarnloc -f-"
{Wq}
{U1}
run sh -c "echo -f- -q -H | ${BIN}/tarnloc -f-"
{E207dash}
{Wq}
{U1}

=== output name and warning level
env COPYRIGHT=VELMORA
run tarnloc -o a.abs -o b.abs -H
{W111}
{U1}
run tarnloc -w5 -o a.abs -o b.abs -H
{U1}
run tarnloc -o
!~ W111
status 0
run tarnloc -w12 -H
{Ww12}
{U1}
run tarnloc -w0 -q -w12 -H
{U1}
run tarnloc -w3 -w5 -w12 -o a.abs -o b.abs -H
{U1}
run tarnloc -w
{Ww}
{W113}
status 0

=== format numbers and sub-options
env COPYRIGHT=VELMORA
run tarnloc -f1b200 -H
{W100}
{U1}
status 0
run tarnloc -f1bx -H
{W121x}
{U1}
run tarnloc -f0b -H
{W121b}
{U0}
run tarnloc -f4 -H
{E266}
{U4}
status 1
run tarnloc -f2 -f3 -H
{E207three}
{U2}
run tarnloc -f7 -H
{E207seven}
{U1}

=== an output that is one of the inputs is refused before anything is written
env COPYRIGHT=VELMORA
file a.out
|- object
run tarnloc -o a.out a.out
{F400a}
status 2
run tarnloc -o ./a.out a.out
{F400dot}
status 2
sh ln -s a.out b.out
run tarnloc -ob.out a.out
{F400b}
status 2
expect-file a.out
|- object
run tarnloc -o d.dsc d.dsc
{F400d}

=== messages go to the error file under -err
env COPYRIGHT=VELMORA
# Messages of the options themselves come before the file is opened.
run tarnloc -q -err -v -o prog.abs
{Wq}
file-has prog.elc V001 (1): Output format: IEEE 695
file-has prog.elc V004 (1): Warning level 8
file-has prog.elc W113 (1): No .out files found to locate
run tarnloc -err -v -ofile
has-file file.elc
run tarnloc -err -v -o.abs
has-file .abs.elc
run tarnloc -err -v -odir.x/prog
no-file dir.elc
run tarnloc -err -q -w0
{Wq}
no-file a.elc
status 0

=== SIGINT or SIGTERM while an invocation file is read from a pipe
env COPYRIGHT=VELMORA
run sh -c "mkfifo p; ${BIN}/tarnloc -f- < p & t=$!; exec 3>p; sleep 1; kill -INT $t; wait $t; echo status $?"
>
{V003}
> status 3
run sh -c "mkfifo p; ${BIN}/tarnloc -f- < p & t=$!; exec 3>p; sleep 1; kill -TERM $t; wait $t; echo status $?"
>
{V003}
> status 3
"""
LONG = "n" * 58 + ".c"
subst = {
    "U0": usage(0), "U1": usage(1), "U2": usage(2), "U3": usage(3), "U4": usage(4),
    "Wq": W122("q"), "Wqx": W122("qx"), "Wx": W122("x"), "WD": W122("D-H"), "WdashH": W122("-H"),
    "Ww12": W122("w12"), "Ww": W122("w"),
    "Eq": ("tarnloc W122 (2): Illegal option: q (-H or -? for help)").ljust(74),
    "F403": m("tarnloc F403 (0): Illegal filename (main.c) detected "),
    "F403a": m("tarnloc F403 (0): Illegal filename"),
    "F403b": m("tarnloc F403 (0): Illegal filename (main) detected "),
    "LONG": LONG,
    "F410": m("tarnloc F410 (0): Only one description file allowed"),
    "E207none": m("tarnloc E207 (0): Cannot open none.inv"),
    "E207self": m("tarnloc E207 (0): Cannot open self.inv"),
    "E207two": m("tarnloc E207 (0): Cannot open two.inv"),
    "E207d17": m("tarnloc E207 (0): Cannot open d17.inv"),
    "E207dash": m("tarnloc E207 (0): Cannot open -"),
    "E207three": m("tarnloc E207 (0): Cannot open 3"),
    "E207seven": m("tarnloc E207 (0): Cannot open 7"),
    "W111": m("tarnloc W111 (6): Two -o options, output name will be a.abs"),
    "W100": m("tarnloc W100 (2): Maximum buffer size for IEEE 695 is 127 (Adjusted)"),
    "W121x": m("tarnloc W121 (2): Ignored illegal sub-option 'x' for IEEE 695"),
    "W121b": m("tarnloc W121 (2): Ignored illegal sub-option 'b' for VIOF 695"),
    "E266": m("tarnloc E266 (0): OMF251 Format not (yet) supported"),
    "F400a": m("tarnloc F400 (0): Cannot create file a.out"),
    "F400dot": m("tarnloc F400 (0): Cannot create file ./a.out"),
    "F400d": m("tarnloc F400 (0): Cannot create file d.dsc"),
    "F400b": m("tarnloc F400 (0): Cannot create file b.out"),
    "V001": ("tarnloc V001 (1): Output format: IEEE 695").ljust(74),
    "V004": ("tarnloc V004 (1): Warning level 8").ljust(74),
    "W113": m("tarnloc W113 (1): No .out files found to locate"),
    "V003": m("tarnloc V003 (0): Abort !"),
}
for k, v in subst.items():
    text = text.replace("{" + k + "}", v)
open("options.cases", "w").write(text)
