#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the app need.
# Does nothing when they are already there.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-positioning-dev libqt6positioning6-plugins
  qt6-sensors-dev qt6-httpserver-dev qt6-websockets-dev libqt6svg6
  qt6-networkauth-dev libsodium-dev qtkeychain-qt6-dev libpng-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav ffmpeg
  xvfb xauth fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev curl openssl
  clang-14 libclang-rt-14-dev
  hyperfine xdotool
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
