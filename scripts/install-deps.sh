#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with. Safe to rerun.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config g++ clang
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libglm-dev
  libbox2d-dev librecast-dev nlohmann-json3-dev libstb-dev libimgui-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
