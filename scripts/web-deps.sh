#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, Box2D, Dear ImGui, Recast/Detour, GoogleTest) with
# Emscripten from Debian's source packages into a cached prefix; prints the prefix on stdout.
#
# The prefix is /var/cache/restaurant/web-deps/<key> (or $RESTAURANT_WEB_DEPS_ROOT/<key>), where
# the key covers this script and the compiler version, so a changed recipe builds a new prefix and
# an unchanged one is reused as it is. Everything but the final path goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

log() { echo "web-deps: $*" >&2; }
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# The compiler and the tools to unpack source packages.
need=()
for p in emscripten dpkg-dev curl ca-certificates cmake ninja-build googletest libglm-dev nlohmann-json3-dev libstb-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  $sudo_cmd apt-get update >&2
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}" >&2
fi

# Emscripten's JavaScript tools need Debian's node modules (acorn), which a node from outside
# Debian does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcc_version=$(emcc --version | sed -n 1p)  # sed reads on: emcc writes after its first line
key=$( (cat "$0"; echo "$emcc_version") | sha256sum | cut -c1-12)
root=${RESTAURANT_WEB_DEPS_ROOT:-/var/cache/restaurant/web-deps}
prefix=$root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
log "building into $prefix ($emcc_version)"

# Source packages: bookworm's, and the next release's for Recast/Detour 1.6.0, whose tarball is
# the only part of that source package that downloads (its .dsc does not, so apt-get source
# cannot be used for it; the tarball's checksum is pinned here instead).
src_list=/etc/apt/sources.list.d/restaurant-web-src.sources
if [ ! -f "$src_list" ]; then
  $sudo_cmd tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm forky
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi
$sudo_cmd apt-get update >&2

work=$(mktemp -d /tmp/restaurant-web-deps.XXXXXX)
trap 'rm -rf "$work"' EXIT
stage=$work/prefix
mkdir -p "$stage/include" "$stage/lib"
cd "$work"

log "fetching sources"
apt-get source --download-only libsdl2/bookworm box2d/bookworm imgui/bookworm >&2
for dsc in libsdl2_*.dsc box2d_*.dsc imgui_*.dsc; do dpkg-source --no-check -x "$dsc" >&2; done
recast_tar=recastnavigation_1.6.0+dfsg.orig.tar.gz
recast_sha256=d2f4a25e6e21d72f0cea4dd45152c790ffb312d7675582126602242102bdfec7
recast_uri=$(apt-get source --print-uris recastnavigation/forky 2>/dev/null | grep -o "'[^']*\.orig\.tar\.gz'" | tr -d "'" | sed -n 1p)
[ -n "$recast_uri" ] || { log "no Recast/Detour 1.6.0 tarball in the source index"; exit 1; }
curl -fsSL -o "$recast_tar" "$recast_uri"
echo "$recast_sha256  $recast_tar" | sha256sum -c - >&2
mkdir recast && tar -xzf "$recast_tar" -C recast --strip-components=1

flags="-O2"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_C_FLAGS="$flags"
              -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF)

log "SDL2"
emcmake cmake -S libsdl2-2.26.5+dfsg -B build-sdl "${cmake_common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
  -DSDL_TEST=OFF -DSDL_THREADS=OFF >&2
cmake --build build-sdl >&2 && cmake --install build-sdl >&2

log "Box2D"
emcmake cmake -S box2d-2.4.1 -B build-box2d "${cmake_common[@]}" -DBOX2D_BUILD_UNIT_TESTS=OFF \
  -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF >&2
cmake --build build-box2d >&2 && cmake --install build-box2d >&2

log "Recast/Detour"
emcmake cmake -S recast -B build-recast "${cmake_common[@]}" -DRECASTNAVIGATION_DEMO=OFF \
  -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF >&2
cmake --build build-recast >&2 && cmake --install build-recast >&2

log "Dear ImGui (core and the OpenGL 3 / ES 3 backend)"
imgui=imgui-1.86+ds
mkdir -p build-imgui "$stage/include/imgui/backends"
for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_opengl3; do
  em++ $flags -I"$imgui" -c "$imgui/$f.cpp" -o "build-imgui/$(basename "$f").o" >&2
done
emar rcs "$stage/lib/libimgui.a" build-imgui/*.o
cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h "$stage/include/imgui/"
cp "$imgui"/backends/imgui_impl_opengl3.h "$imgui"/backends/imgui_impl_opengl3_loader.h "$stage/include/imgui/backends/" 2>/dev/null ||
  cp "$imgui"/backends/imgui_impl_opengl3.h "$stage/include/imgui/backends/"

log "header-only libraries from Debian's packages: GLM, nlohmann-json, stb"
cp -a /usr/include/glm /usr/include/nlohmann /usr/include/stb "$stage/include/"

log "stb (the font rasteriser and the PNG writer)"
cat > stb.c <<'EOF'
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
EOF
emcc $flags -I"$stage/include" -c stb.c -o stb.o >&2
emar rcs "$stage/lib/libstb.a" stb.o

log "GoogleTest (for the tests that run under node)"
emcmake cmake -S /usr/src/googletest -B build-gtest "${cmake_common[@]}" -DCMAKE_CXX_FLAGS="$flags -fwasm-exceptions" \
  -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=OFF >&2
cmake --build build-gtest >&2 && cmake --install build-gtest >&2

# Publish the finished prefix in one step, so an interrupted build is never taken for a cached one.
$sudo_cmd mkdir -p "$root"
rm -rf "$prefix.partial"
$sudo_cmd cp -a "$stage" "$prefix.partial"
touch "$prefix.partial/.complete"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
log "done"
echo "$prefix"
