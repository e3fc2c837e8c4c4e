#!/usr/bin/env bash
# Under Wine, tessel-cli.exe with -j 4 against -j 1: the same commands over
# the same files, each side in its own copy of them, leave the same files
# and print the same lines, byte for byte, with the same exit status. The
# files are large enough for encode and decode to go to worker processes.
# With a second program, the build with the test hooks, a worker killed as
# it writes is reported and cleaned up after as on Linux. Last, Ctrl-C in
# the middle of a batch, sent to every process of it as a console does
# (Wine turns a SIGINT into the console's event), leaves no temporary file
# and no output that is not whole: a file that a worker finished before the
# Ctrl-C came may stay, and its lines be told, on a slow machine.
#   jobs_as_one.sh RUN_UNDER_WINE PREFIX ARCH CLI [HOOKS_CLI]
# Exits 77 (skipped) as run-under-wine.sh does when Wine is missing.
set -uo pipefail
# shellcheck source=tests/windows/compare_sides.sh
source "$(dirname "$0")/compare_sides.sh"
run_under_wine=$1
prefix=$2
arch=$3
cli=$4
hooks_cli=${5:-}
start_work "$cli"

lines_of_text() {
  local count=$1 tag=$2
  for ((i = 1; i <= count; i++)); do
    echo "$tag line $i: the packer keeps a 4096-byte ring of what it has read"
  done
}

# Files of a few hundred KiB each, so that decode too is worth its workers;
# a short one and an empty one that stay with the run before them, and a
# tree for -r.
make_files() {
  local into=$1
  mkdir -p "$into/tree/sub" "$into/out"
  for name in alpha beta gamma delta epsilon; do
    lines_of_text 4000 "$name" > "$into/$name.txt"
  done
  head -c 400000 /dev/urandom > "$into/noise.bin"
  head -c 3000000 /dev/urandom > "$into/large.bin"
  echo short > "$into/short.txt"
  : > "$into/empty.dat"
  mkdir "$into/folder.txt"
  cp "$into/alpha.txt" "$into/tree/a.txt"
  cp "$into/noise.bin" "$into/tree/sub/b.bin"
  cp "$into/beta.txt" "$into/tree/sub/c.txt"
}

inputs="alpha.txt short.txt beta.txt noise.bin empty.dat gamma.txt nosuch.txt delta.txt large.bin folder.txt epsilon.txt"
packed="alpha.LZS short.LZS beta.LZS noise.LZS empty.LZS gamma.LZS delta.LZS large.LZS epsilon.LZS"
commands=(
  "encode $inputs"
  "decode -C out $packed"
  "-n decode $packed"
  "decode $packed nosuch.LZS"
  "encode -r tree"
)

# Runs every command with -j jobs in that side's own copy of the files.
run_side() {
  run_commands "$1" timeout 300 "$run_under_wine" "$prefix" "$arch" "$cli" -j "$2"
  cd "$work" || exit 1
}

make_files "$work/source"
(run_side one 1) || { [ $? -eq 77 ] && exit 77; echo "the -j 1 side could not be run"; exit 1; }
(run_side four 4) || { echo "the -j 4 side could not be run"; exit 1; }

failed=0
compare_sides "$work" one four "" || failed=1
[ "$failed" -eq 0 ] && echo "${#commands[@]} commands with -j 4 as with -j 1: every line, status and file alike"

# A worker that ends as it writes gamma.LZS: the files before it and after
# it are packed, gamma.txt is reported as not packed, and no temporary file
# is left. Then packed once more, everything is there.
if [ -n "$hooks_cli" ] && [ -e "$hooks_cli" ]; then
  cp -a "$work/source" "$work/lost"
  cd "$work/lost" || exit 1
  # shellcheck disable=SC2086
  TESSEL_TEST_KILL_WRITING=gamma.LZS timeout 300 "$run_under_wine" "$prefix" "$arch" "$hooks_cli" -j 4 encode $inputs \
    > "$work/lost.out" 2> "$work/lost.err"
  status=$?
  expected_lines=("Error : gamma.txt was not packed: its worker process ended !" "* skipping this file !")
  if [ "$status" -ne 1 ] || ! grep -qxF "${expected_lines[0]}" "$work/lost.err" ||
    [ "$(grep -A1 -xF "${expected_lines[0]}" "$work/lost.err" | tail -1)" != "${expected_lines[1]}" ]; then
    echo "the lost worker was not reported (status $status):"
    cat "$work/lost.err"
    failed=1
  fi
  if ls -a | grep -q '^\.tessel-'; then
    echo "the lost worker's temporary file was left: $(ls -a | grep '^\.tessel-')"
    failed=1
  fi
  if [ -e gamma.LZS ]; then
    echo "gamma.LZS was made although its worker ended"
    failed=1
  fi
  for name in alpha beta delta epsilon large; do
    cmp -s "$name.LZS" "$work/one/$name.LZS" || { echo "$name.LZS differs from -j 1's"; failed=1; }
  done
  [ "$failed" -eq 0 ] && echo "a worker killed as it writes is reported, its temporary removed, the rest packed"
fi

# Large files, so that the workers are still writing when Ctrl-C comes.
mkdir "$work/interrupted"
cd "$work/interrupted" || exit 1
for name in one two three four; do head -c 12000000 /dev/urandom | base64 > "$name.txt"; done
setsid timeout 300 "$run_under_wine" "$prefix" "$arch" "$cli" -j 4 encode one.txt two.txt three.txt four.txt \
  > "$work/interrupted.out" 2> "$work/interrupted.err" < /dev/null &
batch=$!
temporaries() { find . -name '.tessel-*.tmp' | wc -l; }
for _ in $(seq 1200); do
  [ "$(temporaries)" -ge 2 ] && break
  kill -0 "$batch" 2>/dev/null || break
  sleep 0.05
done
if [ "$(temporaries)" -ge 2 ]; then
  kill -INT -- "-$(ps -o pgid= -p "$batch" | tr -d ' ')"
  wait "$batch"
  status=$?
  # STATUS_CONTROL_C_EXIT (0xC000013A), as Wine gives it to Linux: its low byte.
  [ "$status" -eq $((0xC000013A & 0xff)) ] || { echo "interrupted, status $status"; failed=1; }
  [ "$(temporaries)" -eq 0 ] || { echo "interrupted, $(temporaries) temporary files were left"; failed=1; }
  made=$(find . -name '*.LZS' | sort)
  for packed in $made; do
    if ! timeout 300 "$run_under_wine" "$prefix" "$arch" "$cli" -q test "$packed" > /dev/null 2>&1; then
      echo "interrupted, $packed was left but is not whole"
      failed=1
    fi
  done
  if [ -z "$made" ] && grep -v '^wine client error' "$work/interrupted.out" "$work/interrupted.err"; then
    echo "interrupted, lines were printed for no output"
    failed=1
  fi
  [ "$failed" -eq 0 ] && echo "Ctrl-C in a batch on workers leaves no temporary file and no output but whole ones ($(echo $made | wc -w) finished before it)"
else
  wait "$batch"
  echo "the batch ended before it could be interrupted: not checked"
fi
exit "$failed"
