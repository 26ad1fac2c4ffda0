#!/usr/bin/env bash
# Installs what this machine lacks (Debian 12), then configures and builds
# Tarvela in Release into build/. The portable folder is build/tarvela/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Boost 1.81 rather than Debian's default 1.74: Beast, and unordered_flat_map.
packages=(build-essential cmake ninja-build qt6-base-dev libboost1.81-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core fonts-liberation2 qt6-translations-l10n xvfb xauth xdotool
          libxcb1-dev)
# The installed form: icons rendered from their drawing, the Debian package and its checks.
packages+=(librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian binutils)
# tarvela-cli: CLI11 reads its options, nlohmann-json writes its JSON.
packages+=(libcli11-dev nlohmann-json3-dev)
# Recipe text: Snowball's Russian stemmer matches «творога» to «Творог».
packages+=(libstemmer-dev)
# The food diary: SQLite for the store, Qt Charts for its chart.
# Qt Charts finds its OpenGL module through CMake, whose files Debian keeps apart.
packages+=(libsqlite3-dev qt6-charts-dev libqt6opengl6-dev)
# The help window's text is a Qt resource: rcc, which qt6-base-dev pulls in, named here.
packages+=(qt6-base-dev-tools)
# The style checks: clang-format in the test command, clang-tidy in scripts/tidy.sh.
packages+=(clang-format clang-tidy-16)
# The sanitizer build and the fuzz targets: clang 16 and its libFuzzer runtime.
packages+=(clang-16 libclang-rt-16-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
