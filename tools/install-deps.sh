#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian 12 machine. Runs as root; skips what is there.
set -euo pipefail

packages=(
  cmake ninja-build ccache python3 g++ g++-multilib
  g++-mingw-w64-i686 mingw-w64-i686-dev libz-mingw-w64-dev
  wine wine32:i386 xvfb xauth fonts-wine fonts-liberation fonts-dejavu-core
  libstb-dev googletest
  libbenchmark-dev:i386 zlib1g-dev:i386 libpixman-1-dev:i386 libsdl2-dev:i386 libsdl2-gfx-dev:i386
  libvorbis-dev:i386
  clang-14 libclang-rt-14-dev
  imagemagick sox vorbis-tools
  doxygen
  pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "run ./dev as root (or install them) once" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
