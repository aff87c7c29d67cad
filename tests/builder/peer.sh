#!/usr/bin/env bash
# tarnmake against GNU make where the two dialects agree: each row writes a
# makefile (printf notation), runs a set-up, then both programs with a
# bare environment, and compares standard output (GNU's "make..." lines
# dropped), the exit status (GNU's 2 counts as 1) and the files left.
# Without GNU make the rows are checked against its recorded results.
#
#   peer.sh TARNMAKE RESULTS            compare (live GNU make, else RESULTS)
#   peer.sh TARNMAKE RESULTS --record   write GNU make's results to RESULTS
set -u
tarnmake=$1 results=$2 mode=${3:-compare}
export t0=1000000000 t1=1000000100 t2=1000000200 t3=1000000300
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gnu=$(command -v make || true)
if [ "$mode" = --record ] && [ -z "$gnu" ]; then echo "no GNU make to record"; exit 1; fi
if [ -z "$gnu" ] && [ ! -f "$results" ]; then echo "GNU make missing and no recorded results"; exit 77; fi
[ "$mode" = --record ] && : > "$results"
failed=0 rows=0

# outcome DIR ENV PROGRAM ARGS: what a run leaves, as text.
outcome() {
  local dir=$1 envs=$2 prog=$3 args=$4
  (cd "$dir" && eval "env -i PATH=/usr/bin:/bin HOME= $envs $prog $args" >../stdout 2>../stderr; echo "status $?" >../status)
  local status; status=$(sed 's/^status 2$/status 1/' "$dir/../status")
  grep -v '^make' "$dir/../stdout"
  echo "$status"
  (cd "$dir" && find . -type f | LC_ALL=C sort | while read -r f; do echo "== $f"; cat "$f"; done)
}

# row NAME MAKEFILE SETUP ARGS [GNU-ARGS] [ENV]
row() {
  local name=$1 text=$2 setup=$3 args=$4 gargs=${5-$4} envs=${6-}
  rows=$((rows + 1))
  local d=$work/$rows
  mkdir -p "$d/t" "$d/g"
  for side in t g; do (cd "$d/$side" && printf "$text" > makefile && eval "$setup"); done
  local mine; mine=$(outcome "$d/t" "$envs" "$tarnmake" "-r $args")
  local theirs
  if [ -n "$gnu" ]; then
    theirs=$(outcome "$d/g" "$envs" "$gnu" "-r -R --no-print-directory $gargs")
    if [ "$mode" = --record ]; then
      { echo "=== $name"; echo "$theirs"; } >> "$results"
      return
    fi
  else
    theirs=$(awk -v n="=== $name" '$0 == n {on = 1; next} /^=== / {on = 0} on' "$results")
  fi
  if [ "$mine" != "$theirs" ]; then
    failed=$((failed + 1))
    echo "--- $name: tarnmake and GNU make differ"
    diff <(echo "$theirs") <(echo "$mine") | sed 's/^/    /'
    echo "    tarnmake's standard error:"; sed 's/^/    /' "$d/t/../stderr"
  fi
}

row order '.SUFFIXES:\nall: a a b\n\techo all\na:\n\techo a\nb:\n\techo b\n' '' ''
row two-targets 'a c: b\n\techo $@\nb:\n\techo b\n' '' 'a c'
cp='out: in\n\tcp in out\n'
row older-target "$cp" 'touch -d @$t0 in; touch -d @$t1 out' ''
row newer-source "$cp" 'touch -d @$t1 in; touch -d @$t0 out' ''
row same-time "$cp" 'touch -d @$t0 in out' ''
row question-up-to-date "$cp" 'touch -d @$t0 in; touch -d @$t1 out' '-q'
row question-out-of-date "$cp" 'touch -d @$t1 in; touch -d @$t0 out' '-q'
row touch "$cp" 'echo new > in; touch -d @$t1 in; touch -d @$t0 out' '-t'
row what-if "$cp" 'touch -d @$t0 in; touch -d @$t1 out' '-W in'
row missing-dependency 'out: nosuch\n\techo x\n' '' ''
row no-makefile '' 'rm makefile' ''
suffix='.SUFFIXES:\n.SUFFIXES: .obj .c\n.c.obj:\n\techo $* $<\n\tcp $< $@\n'
row suffix-rule "$suffix" 'echo src > foo.c' 'foo.obj'
row suffixes-cleared '.SUFFIXES:\n.SUFFIXES: .obj .c\n.SUFFIXES:\n.c.obj:\n\tcp $< $@\n' 'echo src > foo.c' 'foo.obj'
row command-line-macro 'X = mk\nall:\n\techo $(X)\n' '' 'X=cl'
row environment-macro 'Y = mk\nall:\n\techo $(Y)\n' '' '' '' 'Y=env'
row environment-overrides 'Y = mk\nall:\n\techo $(Y)\n' '' '-e' '-e' 'Y=env'
row append-and-continue 'A = 1\nA += 2\nX = a \\\n  b\nall:\n\techo $(A) $(X)\n' '' ''
row conditionals-include 'X = 1\nifdef X\nY = yes\nelse\nY = no\nendif\nifndef Z\nW = w\nendif\ninclude inc.mk\nall:\n\techo $(Y) $(W) $(I)\n' \
  'printf "I = inc\\n" > inc.mk' ''
row export 'V = hi\nexport V\nall:\n\tprintenv V\n' '' ''
quiet='all:\n\t@echo hi\n\techo there\n'
row dry-run "$quiet" '' '-n'
row silent "$quiet" '' '-s'
row silent-target ".SILENT:\n$quiet" '' ''
row failure 'all:\n\tfalse\n\techo after\n' '' ''
row ignore-option 'all:\n\tfalse\n\techo after\n' '' '-i'
row ignore-prefix 'all:\n\t-false\n\techo after\n' '' ''
row ignore-target '.IGNORE:\nall:\n\tfalse\n\techo after\n' '' ''
row keep-going 'a:\n\tfalse\n\techo a2\nb:\n\techo b\n' '' '-k a b'
row semicolon-from-macro 'X = a;echo cmd\nall: $(X)\na:\n\techo a\n' '' ''
row default-rule '.DEFAULT:\n\techo default $@\nall: x\n\techo all\n' '' ''
dirs='sub/out: sub/a sub/b\n\techo $? $(@D) $(@F)\n'
row automatic-no-target "$dirs" 'mkdir sub; touch -d @$t2 sub/a; touch -d @$t0 sub/b' ''
row automatic-newer "$dirs" 'mkdir sub; touch -d @$t2 sub/a; touch -d @$t0 sub/b; touch -d @$t1 sub/out' ''
row dry-run-chain 'out: mid\n\tcp mid out\nmid: in\n\tcp in mid\n' 'touch -d @$t2 in; touch -d @$t1 mid; touch -d @$t3 out' '-n'
comments='# c\nall: # c\n\techo hi > f\n\tcat f\n'
row comments-and-shell "$comments" '' ''
row standard-input "$comments" 'mv makefile mk.in' '-f - < mk.in'
row directory "$comments" 'mkdir sub; mv makefile sub/' '-G sub' '-C sub'

[ "$mode" = --record ] && { echo "recorded $rows rows in $results"; exit 0; }
echo "$rows rows, $failed differ"
[ "$failed" -eq 0 ]
