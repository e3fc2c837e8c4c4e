#!/usr/bin/env bash
# Runs the same tessel-cli commands with the Linux build and, under Wine,
# with tessel-cli.exe, each side in its own copy of a set of files made
# here (text, binary, incompressible, empty, over 64 KiB, a few MiB, a
# folder tree with a link to another folder in it), and compares what they
# leave: every file, byte for byte, and each command's standard output,
# standard error and exit status, byte for byte too (tessel-cli.exe writes
# bytes, not a console's CR LF, when redirected).
#   cli_as_on_linux.sh LINUX_CLI RUN_UNDER_WINE PREFIX ARCH WINDOWS_CLI
# Exits 77 (skipped) as run-under-wine.sh does when Wine is missing.
set -uo pipefail
# shellcheck source=tests/windows/compare_sides.sh
source "$(dirname "$0")/compare_sides.sh"
linux_cli=$(realpath "$1")
shift
windows_cli=("$@")
start_work "${windows_cli[-1]}"

lines_of_text() {
  local count=$1
  for ((i = 1; i <= count; i++)); do
    echo "line $i: the packer keeps a 4096-byte ring of what it has read"
  done
}

every_byte() {
  for ((i = 0; i < 256; i++)); do printf "\\$(printf %03o "$i")"; done
}

make_files() {
  local into=$1
  mkdir -p "$into/tree/sub/deeper" "$into/tree/empty" "$into/out" "$into/elsewhere"
  lines_of_text 80 > "$into/text.txt"
  lines_of_text 1500 > "$into/big.txt"
  for ((i = 0; i < 40; i++)); do every_byte; done > "$into/binary.bin"
  head -c 100000 /dev/urandom > "$into/random.bin"
  : > "$into/empty.dat"
  for ((i = 0; i < 24; i++)); do cat "$into/big.txt"; head -c 32768 /dev/urandom; done > "$into/mixed.bin"
  cp "$into/text.txt" "$into/tree/a.txt"
  cp "$into/binary.bin" "$into/tree/sub/b.bin"
  cp "$into/big.txt" "$into/tree/sub/deeper/c.txt"
  cp "$into/random.bin" "$into/tree/Zed.bin"
  head -c 300 "$into/big.txt" > "$into/cut.lmf"
  # A link to a folder, which the walk does not follow: on Linux a symbolic
  # link, under Wine a reparse point.
  cp "$into/text.txt" "$into/elsewhere/o.txt"
  ln -s ../elsewhere "$into/tree/linked"
}

# A pipe whose reader is gone before anything is written to it: a write
# there fails at once, on Linux as under Wine.
closed_pipe() {
  mkfifo "$work/fifo"
  exec 5<>"$work/fifo" 6>"$work/fifo"
  exec 5<&-
  rm "$work/fifo"
}

files=(text.txt binary.bin random.bin empty.dat big.txt mixed.bin)
# A folder is given with its "/": joined to a name without one, Windows
# puts "\" between them, Linux "/".
commands=(
  "encode ${files[*]}"
  "encode --merge all.lmf ${files[*]}"
  "list all.lmf text.LZS"
  "list --long all.lmf"
  "test all.lmf mixed.LZS empty.LZS"
  "decode -C out/ all.lmf"
  "-n decode text.LZS"
  "encode -r tree/"
  "-c encode text.txt random.bin"
  "-c decode all.lmf"
  "decode --only big.txt -C out/ mixed.LZS all.lmf"
  "encode nosuch.txt"
  "list cut.lmf"
  "test cut.lmf"
  "-q -f encode --merge again.lmf all.lmf text.txt"
  "--version"
)

# Runs every command on one side, in that side's folder: the program is
# the rest of the arguments.
run_side() {
  local side=$1
  shift
  run_commands "$side" "$@"
  local n=$results
  n=$((n + 1))
  "$@" --name piped -c encode - < big.txt > "$work/$side.results/$n.out" 2> "$work/$side.results/$n.err"
  echo $? > "$work/$side.results/$n.status"
  n=$((n + 1))
  "$@" -c decode - < all.lmf > "$work/$side.results/$n.out" 2> "$work/$side.results/$n.err"
  echo $? > "$work/$side.results/$n.status"
  n=$((n + 1))
  "$@" -c encode text.txt big.txt >&6 2> "$work/$side.results/$n.err"
  echo $? > "$work/$side.results/$n.status"
  n=$((n + 1))
  "$@" list all.lmf >&6 2> "$work/$side.results/$n.err"
  echo $? > "$work/$side.results/$n.status"
  cd "$work" || exit 1
}

# The program copied to a folder without LZSS.DLL, run in a folder that has
# one: it looks in its own folder only, and says that the library is
# missing.
run_without_library() {
  local side=$1 program=$2
  shift 2
  mkdir -p "$work/$side-alone" "$work/$side-cwd"
  cp "$program" "$work/$side-alone/"
  cp "$(dirname "$program")/LZSS.DLL" "$work/$side-cwd/"
  cp "$work/source/text.txt" "$work/$side-cwd/"
  cd "$work/$side-cwd" || exit 1
  "$@" "$work/$side-alone/$(basename "$program")" encode text.txt > "$work/$side.results/alone.out" \
    2> "$work/$side.results/alone.err"
  echo $? > "$work/$side.results/alone.status"
  cd "$work" || exit 1
}

# The incompressible files are made once, so that both sides pack the same.
make_files "$work/source"
closed_pipe
(run_side linux "$linux_cli" && run_without_library linux "$linux_cli") || { echo "the Linux side could not be run"; exit 1; }
(run_side windows "${windows_cli[@]}" && run_without_library windows "${windows_cli[-1]}" "${windows_cli[@]:0:${#windows_cli[@]}-1}")
status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || { echo "the Windows side could not be run"; exit 1; }

failed=0
compare_sides "$work" linux windows "with a stream or without the library" || failed=1
# On Windows a folder given without a separator gets "\" before the names
# found in it, and the packed files store the names alone.
cd "$work/windows" || exit 1
bare=$("${windows_cli[@]}" encode -r tree 2>&1; "${windows_cli[@]}" list 'tree\sub\b.LZS' 2>&1)
cd "$work" || exit 1
if [[ "$bare" != *'WRITE_tree\sub\b.LZS -> OK.'* || "$bare" != *$'\nb.bin\traw'* ]]; then
  echo "encode -r tree under Wine did not join with \\ or store the name alone:"
  echo "$bare" | head -12
  failed=1
fi

# On Windows a stored name is text of the ANSI code page (1252 in Wine's
# English locale): a listing shows it as UTF-8, --only chooses the record by
# that name and decode writes the file under it; --name takes no folder
# part, whichever separator ends it.
"$linux_cli" --name $'caf\xe9.txt' -c encode - < "$work/source/text.txt" > "$work/windows/latin.LZS"
cd "$work/windows" || exit 1
latin=$(LANG=C.UTF-8 "${windows_cli[@]}" list latin.LZS 2>&1;
        LANG=C.UTF-8 "${windows_cli[@]}" decode --only 'café.txt' latin.LZS 2>&1)
cd "$work" || exit 1
if [[ "$latin" != *$'café.txt\tcompressed'* ]] || ! cmp -s "$work/windows/café.txt" "$work/source/text.txt"; then
  echo "a name stored in code page 1252 was not listed, chosen and written as café.txt under Wine:"
  echo "$latin" | head -5
  failed=1
fi
for name in 'a\b' 'c:d'; do
  if "${windows_cli[@]}" --name "$name" -c encode - < "$work/source/text.txt" > /dev/null 2>&1; then
    echo "tessel-cli.exe took --name $name, which holds a folder part on Windows"
    failed=1
  fi
done

# On a terminal, and under Wine on the console it makes of one, the control
# characters of a stored name are shown as "?" (the console's own cursor
# sequences and CR taken out first).
if command -v script >/dev/null; then
  "$linux_cli" --name $'a\x1bb\x07c' -c encode - < "$work/source/text.txt" > "$work/controls.LZS"
  for side in linux windows; do
    if [ "$side" = linux ]; then program=("$linux_cli"); else program=("${windows_cli[@]}"); fi
    shown=$(script -qc "$(printf '%q ' "${program[@]}") list $work/controls.LZS </dev/null" /dev/null |
      tr -d '\r' | sed 's/\x1b\[[?0-9;]*[A-Za-z]//g')
    if [[ "$shown" != *'a?b?c'* ]]; then
      echo "on the $side terminal the name's control characters were not shown as ?:"
      printf '%s\n' "$shown" | od -c | head -5
      failed=1
    fi
  done
else
  echo "script (util-linux) is missing: the names on a terminal are not looked at"
fi
[ "$failed" -eq 0 ] && echo "$(ls "$work/linux.results" | wc -l) results of ${#commands[@]} commands, 4 streams and a run without the library alike, and every file"
exit "$failed"
