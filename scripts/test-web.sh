#!/usr/bin/env bash
# The browser build's checks: the unit and whole-game tests compiled with Emscripten and run
# under node (tests that start the executable skip themselves there), then the page built and
# driven in headless Chromium by tests/web/smoke.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# node and npm may come from outside Debian: Debian's are installed only when none is on PATH.
need=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
scripts/apt-install.sh "${need[@]}"

deps=$(scripts/web-deps.sh)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# One folder holds the page and the tests, so every object is compiled once: scripts/web.sh
# makes the page there with the tests' flags, then the tests are built beside it.
# Emscripten 3.1.6's output needs node's experimental fetch off (it would take the wasm file
# for a URL); emcmake's default test launcher passes an option node 20 refuses.
RESTAURANT_WEB_BUILD=build/webtest scripts/web.sh -DCMAKE_BUILD_TYPE=CI -DCMAKE_CXX_FLAGS_CI=-O1 -DCMAKE_C_FLAGS_CI=-O1 \
  -DRESTAURANT_TESTS=ON "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
cmake --build build/webtest -j "$jobs"
# Tests that make POSIX FIFOs, which the file system under node does not have.
native_only='DataLimits\.OnlyRegularFilesOfModestSizeAreRead|PrefsTest\.APathThatIsNotARegularFile'
ctest --test-dir build/webtest -j "$jobs" --output-on-failure -E "$native_only"

(cd tests/web && npm ci --no-audit --no-fund)
node tests/web/smoke.mjs build/webtest
