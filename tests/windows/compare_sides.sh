# Sourced by the scripts that run one set of commands on two sides, each in
# its own copy of the files, with each command's standard output, standard
# error and exit status in SIDE.results/N.out, .err, .status:
#   compare_sides WORK LEFT RIGHT UNNAMED
# prints what differs, the files left and each result, byte for byte, and
# returns 1 when anything does. The commands are the caller's array
# `commands`, N counting from 1; a result past them is named UNNAMED.
compare_sides() {
  local work=$1 left=$2 right=$3 unnamed=$4 differs=0
  if ! diff -r "$work/$left" "$work/$right" > "$work/tree.diff"; then
    echo "the files left differ:"
    head -20 "$work/tree.diff"
    differs=1
  fi
  for result in "$work/$left.results"/*; do
    local name n
    name=$(basename "$result")
    if ! cmp -s "$result" "$work/$right.results/$name"; then
      n=${name%.*}
      echo "command $n (${commands[$((n - 1))]:-$unnamed}): its ${name#*.} differs:"
      diff <(od -c "$result" | head -20) <(od -c "$work/$right.results/$name" | head -20) | head -20
      differs=1
    fi
  done
  return $differs
}

# Runs each of the caller's `commands` on one side, in its own copy of
# $work/source, with the program given by the rest of the arguments, and
# keeps each result as compare_sides reads it; exits 77 as soon as one is
# skipped. Leaves the shell in the side's folder and the number of the last
# result in $results, for the caller's further commands.
#   run_commands SIDE PROGRAM [ARGS...]
run_commands() {
  local side=$1
  shift
  cp -a "$work/source" "$work/$side"
  mkdir -p "$work/$side.results"
  cd "$work/$side" || exit 1
  results=0
  for command in "${commands[@]}"; do
    results=$((results + 1))
    # shellcheck disable=SC2086
    "$@" $command > "$work/$side.results/$results.out" 2> "$work/$side.results/$results.err"
    echo $? > "$work/$side.results/$results.status"
    [ "$(cat "$work/$side.results/$results.status")" = 77 ] && { cat "$work/$side.results/$results.out"; exit 77; }
  done
}

# Exits 77 (skipped) when the Windows program was not built; else makes the
# caller's work folder, $work, removed at the end unless KEEP_WORK is set.
#   start_work WINDOWS_PROGRAM
start_work() {
  if [ ! -e "$1" ]; then
    echo "skipped: $1 was not built (the engine has no Windows build here)"
    exit 77
  fi
  work=$(mktemp -d)
  trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
}
