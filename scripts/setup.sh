#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and play Sideslip;
# `setup.sh fuzz` also what the fuzz targets need (clang 14 and its libFuzzer).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libbullet-dev nlohmann-json3-dev libpng-dev libcairo2-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri glslang-tools
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
