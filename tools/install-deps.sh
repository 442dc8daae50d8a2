#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (as root, or via sudo).
set -euo pipefail
packages=(
  cmake ninja-build g++ clang ccache pkg-config clang-format git
  qt6-base-dev qt6-translations-l10n libgl-dev libqt6svg6 adwaita-icon-theme
  libgtest-dev libgmock-dev libbenchmark-dev
  fp-compiler
  liblhasa-dev zlib1g-dev libjpeg-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libasound2-dev
  libhidapi-hidraw0
  fonts-dejavu-core fonts-liberation2
  shared-mime-info desktop-file-utils xdg-utils poppler-utils
  xvfb openbox x11-utils libxcb1-dev
  util-linux  # setpriv: cases that run as an ordinary account
)
# One query for all of them: a query per package cost about three seconds.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/ install ok installed$//p' | sed 's/:.*//' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Installing ${missing[*]} needs root rights: run su -c 'bash tools/install-deps.sh'" \
      "(as root), then start again." >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
