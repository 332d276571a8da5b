#!/usr/bin/env bash
# Installs what is missing, builds the CI preset (warnings as errors), runs every test, runs
# them again under the sanitizers, then fuzzes the data readers briefly (in the sanitizer
# tree) and checks the browser build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci
# Every test under ASan and UBSan (clang; skipped without it).
scripts/asan.sh
# A short fuzzing run of the data readers (skipped without clang).
scripts/fuzz.sh 45
# The browser build: the tests under node, then the page in headless Chromium.
scripts/test-web.sh
