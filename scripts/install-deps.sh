#!/usr/bin/env bash
# Installs the Debian packages Tallywick needs, for one purpose:
#   install-deps.sh relay    to build the sign-in relay alone, on a server (no desktop packages)
#   install-deps.sh run      to build and run the app (what `make run` installs)
#   install-deps.sh package  also what builds the Debian package (`make package`)
#   install-deps.sh test     also the tests, the local demo, benchmarks and fuzzing (`make test`)
# Idempotent: installs only what is missing and runs `apt-get update` only when it must.
set -euo pipefail

purpose=${1:-test}
case "$purpose" in
  relay | run | package | test) ;;
  *) echo "usage: $0 relay|run|package|test" >&2; exit 2 ;;
esac

# lrelease compiles the translations into the app and the relay.
packages=(g++ cmake make ninja-build pkg-config qt6-base-dev qcoro-qt6-dev qt6-l10n-tools)
if [ "$purpose" != relay ]; then packages+=(
  qt6-base-dev-tools qt6-svg-dev libsecret-1-dev libicu-dev libxcb1-dev
  # The history file.
  libsqlite3-dev
  libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins
  # A Wayland session without XWayland (and sway, where the panel runs as a Wayland client).
  qt6-wayland
  # Noto Sans Regular and Bold; Medium and SemiBold are built into the binary (resources/fonts).
  fonts-noto-core
  # The keyring the token lives in, and what opens links and registers the tallywick: scheme.
  gnome-keyring desktop-file-utils xdg-utils
); fi
if [ "$purpose" = package ] || [ "$purpose" = test ]; then
  # CPack's Debian generator: dpkg-shlibdeps finds the libraries, file the binaries to ask about.
  packages+=(dpkg-dev file)
fi
if [ "$purpose" = test ]; then
  packages+=(
    # The package's checks.
    lintian appstream
    # The fake Graph API and the test servers; QtHttpServer needs QtWebSockets to build against.
    qt6-httpserver-dev qt6-websockets-dev
    # Every suite runs on a private session bus with its own keyring.
    libsecret-1-0 dbus dbus-x11 libsecret-tools locales
    # The window test: a real X server, window manager and tray, driven from outside.
    libxcb-shape0-dev xvfb openbox trayer xdotool x11-apps x11-utils
    # The Japanese and Korean rows of the text-fit suite measure real glyphs, not missing-glyph boxes.
    fonts-noto-cjk
    # The accessibility test reads the panel over AT-SPI, as a screen reader does.
    at-spi2-core python3-pyatspi
    # The contrast test compiles GNOME's accessibility schema of its own and reads it through GSettings.
    libglib2.0-dev libglib2.0-bin
    # The sign-in relay's end-to-end test drives a real browser; its service test and benchmark put
    # nginx in front of two relays (run by the test itself, never as the system's service).
    chromium chromium-driver nginx
    # Benchmarks (a second thumbnailer, HTTP/2, whole commands against jq) and fuzzing.
    libvips-tools nghttp2-proxy openssl clang-15 libfuzzer-15-dev hyperfine jq
    # The format check of CI, and the compiler cache that keeps CI's rebuilds short.
    clang-format ccache
  )
fi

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
  # The package starts nginx as the system's web server; the relay's tests run their own.
  if [[ " ${missing[*]} " == *" nginx "* ]] && [ -d /run/systemd/system ]; then
    "${sudo_cmd[@]}" systemctl disable --now nginx >/dev/null 2>&1 || true
  fi
fi

# The number-formatting tests run under a locale with a decimal comma.
if [ "$purpose" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  if [ -f /etc/locale.gen ] && grep -q '^# *de_DE.UTF-8' /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8\)/\1/' /etc/locale.gen
    "${sudo_cmd[@]}" locale-gen >/dev/null
  else
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
