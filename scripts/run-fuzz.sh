#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each for
# SECONDS (default 60). A target's seed corpus fuzz/corpus/NAME (NAME without
# "_fuzzer"), when present, is first replayed as a regression run and then
# fuzzed from. Fails on the first crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSEL_FUZZ=ON -DTESSEL_BUILD_GUI=OFF >/dev/null
cmake --build build-fuzz --target fuzzers

for binary in build-fuzz/bin/*_fuzzer; do
  name=$(basename "$binary")
  seeds=fuzz/corpus/${name%_fuzzer}
  work=$(mktemp -d)
  log=$work/log
  corpus_dirs=("$work/corpus")
  mkdir "$work/corpus"
  if [ -d "$seeds" ]; then
    echo "== $name: replaying $(find "$seeds" -type f | wc -l) seeds"
    "$binary" -runs=0 "$seeds" >"$log" 2>&1 || { cat "$log"; exit 1; }
    corpus_dirs+=("$seeds")
  fi
  echo "== $name: fuzzing for ${seconds}s"
  mkdir -p build-fuzz/artifacts
  if ! "$binary" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/artifacts/"$name"- \
      -print_final_stats=1 "${corpus_dirs[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name failed; the input that failed is in build-fuzz/artifacts" >&2
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|stat::new_units_added' "$log"
  rm -rf "$work"
done
