#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git file python3
    libsdl2-dev libglew-dev libpugixml-dev libimgui-dev libstb-dev libfreetype-dev libsndfile1-dev
    libvorbis-dev libogg-dev
    fonts-liberation libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
    xvfb xauth libgl1-mesa-dri imagemagick xdotool x11-utils libx11-dev time
    clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
