#!/usr/bin/env bash
# Installs the Debian packages Tallywick needs to build, test and run.
# Idempotent: installs only what is missing and runs `apt-get update` only when it must.
set -euo pipefail

packages=(
  g++ cmake make ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev
  qcoro-qt6-dev libsecret-1-dev libicu-dev
  libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins
  # Noto Sans Regular and Bold come with -core, its Medium and SemiBold with -extra.
  fonts-noto-core fonts-noto-extra
  libsecret-1-0 dbus dbus-x11 gnome-keyring libsecret-tools
  desktop-file-utils xdg-utils locales
  libvips-tools nghttp2-proxy openssl
  libxcb1-dev libxcb-shape0-dev
  xvfb openbox trayer xdotool x11-apps x11-utils
  clang-15 libfuzzer-15-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Try without an update first; a fresh machine has no lists yet, so update only when that fails.
  if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# The number-formatting tests run under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  if [ -f /etc/locale.gen ] && grep -q '^# *de_DE.UTF-8' /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8\)/\1/' /etc/locale.gen
    "${sudo_cmd[@]}" locale-gen >/dev/null
  else
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
