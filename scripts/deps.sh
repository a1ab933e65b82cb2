#!/usr/bin/env bash
# Installs the Debian packages that are missing. "test" adds the test needs.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
      libqt6sql6-psql libsqlite3-dev libicu-dev libxlsxwriter-dev libkainjow-mustache-dev
      libsodium-dev fonts-dejavu-core xdg-utils libzip-dev libfreexl-dev libpq-dev
      # Turkish texts of Qt's own dialogs; the toolbar's icon theme and the
      # plug-in that draws its SVG icons.
      qt6-translations-l10n breeze-icon-theme libqt6svg6
      # The charts of the year; Qt's CMake files of Charts need those of OpenGL.
      qt6-charts-dev libqt6opengl6-dev)
if [ "${1:-}" = test ]; then
  # ccache lets a second build of the same sources (the sanitizer build's
  # shared code, or a run after the last one) skip the compiler.
  pkgs+=(libgtest-dev clang-format postgresql-15 xvfb xauth poppler-utils strace ccache
          python3-openpyxl python3-xlrd)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
