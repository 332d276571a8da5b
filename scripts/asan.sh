#!/usr/bin/env bash
# Builds the asan preset (clang, AddressSanitizer + UndefinedBehaviorSanitizer, -O0; the tree
# the fuzz targets of scripts/fuzz.sh share) and runs every test under it. Any sanitizer
# report fails its test. Without clang or its libFuzzer it says so and skips.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ > /dev/null || ! command -v clang > /dev/null; then
  echo "asan: clang is not installed; the sanitizer run skipped"
  exit 0
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2> /dev/null; then
  echo "asan: clang cannot link ASan, UBSan and libFuzzer here; the sanitizer run skipped"
  exit 0
fi

cmake --preset asan > /dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan
