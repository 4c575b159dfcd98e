#!/usr/bin/env bash
# Installs the Debian packages the build needs that are missing (as root, or through sudo).
set -euo pipefail
packages=(g++ clang libclang-rt-dev make cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev libsodium-dev libpq-dev postgresql desktop-file-utils appstream xvfb xdotool x11-utils imagemagick openbox python3)
# The browser tests play the browser build in a headless Chromium through chromedriver.
packages+=(chromium chromium-driver)
# The browser build: Debian's emscripten (and the node module its tools need).
packages+=(emscripten node-acorn)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
