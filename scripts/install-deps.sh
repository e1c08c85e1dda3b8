#!/usr/bin/env bash
# Installs the Debian packages Wardenhouse needs to build, test and run; only those missing.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3 clang-format clang-tidy
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev libxres-dev libsystemd-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick libmagickcore-6.q16-6-extra fonts-dejavu-core
  shared-mime-info openbox wmctrl xserver-xephyr
  i3lock xsecurelock
  dpkg-dev fakeroot file lintian groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
