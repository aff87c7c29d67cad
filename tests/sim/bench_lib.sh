# Shared by the benchmark scripts: `best CMD` prints the best wall time in
# seconds of $repeat runs of the command line CMD.
now() { date +%s.%N; }
best() {
  local best="" t0 t1 i
  for ((i = 0; i < repeat; ++i)); do
    t0=$(now)
    eval "$1" >/dev/null 2>&1
    t1=$(now)
    best=$(awk -v a="$t0" -v b="$t1" -v m="$best" 'BEGIN { d = b - a; print (m == "" || d < m) ? d : m }')
  done
  echo "$best"
}
