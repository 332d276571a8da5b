#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with. Safe to rerun.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config g++ clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libglm-dev
  libbox2d-dev librecast-dev nlohmann-json3-dev libstb-dev libimgui-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
)
"$(dirname "$0")/apt-install.sh" "${packages[@]}"
