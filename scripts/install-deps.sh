#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tavrix needs.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libpcre2-dev
  libxml2-dev libxslt1-dev
  nlohmann-json3-dev rapidjson-dev
  media-types docbook-xml xml-core
  docbook5-xml
  default-jdk-headless libxerces2-java jing trang libsaxonhe-java
  python3 clang-format
  qt6-base-dev qt6-base-private-dev libqt6svg6-dev fonts-dejavu-core
  adwaita-icon-theme hicolor-icon-theme shared-mime-info xdg-utils
  libxcb1-dev
  fonts-wqy-microhei fonts-noto-color-emoji
  clang libfuzzer-14-dev libclang-rt-14-dev
  xvfb openbox
  xserver-xorg-core xserver-xorg-video-dummy
  xdotool xcompmgr
  x11-xserver-utils
  libxcb-xtest0-dev libxcb-xfixes0-dev libxcb-damage0-dev
  python3-xmlschema python3-lxml
  w3c-sgml-lib
  libcurl4-openssl-dev libssh2-1-dev libzip-dev
  zlib1g-dev
  vsftpd openssh-server openssh-client lighttpd lighttpd-mod-webdav lighttpd-mod-openssl
  openssl curl unzip zip
  duktape-dev
  libfreexl-dev
  lld
  poppler-utils
  acl
  gettext
  libsecret-1-dev gnome-keyring dbus-daemon
  python3-dbus
  tesseract-ocr
  libdw-dev desktop-file-utils appstream
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
