#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html, index.js, index.wasm, index.data):
# the libraries from scripts/web-deps.sh (cached), the fonts cut down to the characters the
# game draws, and the game compiled with Emscripten. Serve the folder over HTTP to play.
#
#   scripts/web.sh [CMAKE_ARGS...]
#
# RESTAURANT_WEB_BUILD names the build folder (default build/web). Extra arguments go to the
# configure step after the defaults (a small MinSizeRel page without tests), so they can
# override them: scripts/test-web.sh builds the page and the tests for node in one folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${RESTAURANT_WEB_BUILD:-build/web}

scripts/apt-install.sh fonttools fonts-dejavu-core

deps=$(scripts/web-deps.sh)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The font atlas bakes Latin-1 and a short list of symbols (platform/render/Font.cpp): the page
# carries exactly those glyphs.
mkdir -p "$out/fonts"
extra=$(sed -n '/kExtraCodepoints\[\] = {/,/};/p' src/platform/render/Font.cpp | grep -o '0x[0-9A-Fa-f]*' |
        sed 's/^0x/U+/' | paste -sd, -)
for face in DejaVuSans DejaVuSans-Bold; do
  src=/usr/share/fonts/truetype/dejavu/$face.ttf
  if [ ! -f "$out/fonts/$face.ttf" ] || [ "$src" -nt "$out/fonts/$face.ttf" ] || [ src/platform/render/Font.cpp -nt "$out/fonts/$face.ttf" ]; then
    pyftsubset "$src" --unicodes="U+0020-007E,U+00A0-00FF,$extra" --no-hinting --desubroutinize \
      --layout-features='kern' --output-file="$out/fonts/$face.ttf"
  fi
done

emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DRESTAURANT_WEB_DEPS="$deps" \
  -DRESTAURANT_WEB_FONTS="$PWD/$out/fonts" -DRESTAURANT_TESTS=OFF -DRESTAURANT_BENCH=OFF -DRESTAURANT_WERROR=ON "$@"
cmake --build "$out" --target restaurant -j "$(nproc)"
ls -l "$out"/index.html "$out"/index.js "$out"/index.wasm "$out"/index.data
