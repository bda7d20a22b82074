#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Safe to run again: apt is
# touched only when a package is missing. Extra package names may be given as arguments
# (tools that only some scripts need, such as the peer engine of the benchmark comparison).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config g++ clang clang-format libclang-rt-14-dev git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libssl-dev libcurl4-openssl-dev nettle-dev zlib1g-dev
  libstb-dev libqrencode-dev zbar-tools libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-wqy-microhei fonts-dejavu-core
  fonts-noto-core fonts-noto-cjk fonts-lxgw-wenkai python3-pil
  rapidjson-dev nlohmann-json3-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
