#!/usr/bin/env bash
# Set up and build, then make the Debian package build/tarvela_VERSION-1_ARCH.deb.
# Install it with: sudo apt install ./build/tarvela_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cd build
cpack -G DEB
ls -l tarvela_*.deb
