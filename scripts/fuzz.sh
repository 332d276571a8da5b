#!/usr/bin/env bash
# Builds the libFuzzer targets of the data readers (clang, ASan + UBSan) in the asan preset's
# tree, build/asan (the one scripts/asan.sh tests in), and runs each for a while, several at
# once. Without clang or its libFuzzer it says so and skips.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# SECONDS_PER_TARGET defaults to 45; FUZZ_OPT=-O1 builds optimised (for long runs; the whole
# tree is then rebuilt, and again at -O0 on the next run without it). The targets
# are fuzz_scene, fuzz_templates, fuzz_assets, fuzz_prefs and fuzz_input (all by default). Seeds
# come from content/ (and docs/screenshots/ for input scripts, tests/fuzz/seeds/ for preference
# files); the corpus grown by earlier runs is kept in build/fuzz/corpus/. A crashing input is
# written to build/fuzz/findings/ and the script exits 1; replay it with `build/asan/<target> FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-45}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene fuzz_templates fuzz_assets fuzz_prefs fuzz_input)

if ! command -v clang++ > /dev/null || ! command -v clang > /dev/null; then
  echo "fuzz: clang is not installed; fuzzing skipped"
  exit 0
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2> /dev/null; then
  echo "fuzz: clang cannot link libFuzzer with ASan and UBSan here; fuzzing skipped"
  exit 0
fi

# Unoptimised by default: with ASan and UBSan clang compiles -O1 several times slower, and a
# short run gains little from the speed. FUZZ_OPT=-O1 suits long runs.
opt="${FUZZ_OPT:--O0}"
bin=build/asan   # the preset's tree: its targets
build=build/fuzz  # what fuzzing keeps: corpus, findings, logs
cmake --preset asan -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$opt -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$opt -gline-tables-only" > /dev/null
cmake --build --preset asan -j "$(nproc)" --target "${targets[@]}"

# Seeds, refreshed from the sources every run (the grown corpus stays).
seed() {  # seed TARGET FILE...
  local dir="$build/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/seed-$(basename "$f")"; done
  return 0
}
seed fuzz_scene content/scenes/*.json
seed fuzz_templates content/templates/*.json
seed fuzz_assets content/assets/*.json
seed fuzz_input docs/screenshots/*.json
seed fuzz_prefs tests/fuzz/seeds/prefs/*.json

# The JSON dictionary plus every type name the content uses.
dict="$build/json.dict"
{
  cat tests/fuzz/json.dict
  grep -rhoE '"(\$?type)": *"[A-Za-z_]+"' content | sed -E 's/.*: *"([A-Za-z_]+)"/"\\"\1\\""/' | sort -u
} > "$dict"

mkdir -p "$build/findings" "$build/logs"
jobs_max="$(nproc)"
status=0
pids=()
names=()
run() {
  local t="$1"
  "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" > "$build/logs/$t.log" 2>&1
}
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do sleep 1; done
  run "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t="${names[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: no finding in ${seconds} s, $(grep -oE 'number_of_executed_units: [0-9]+' "$build/logs/$t.log" | grep -oE '[0-9]+$' || echo '?') runs"
  else
    status=1
    echo "fuzz: $t: FINDING (see $build/logs/$t.log and $build/findings/)"
    tail -n 40 "$build/logs/$t.log"
  fi
done
exit "$status"
