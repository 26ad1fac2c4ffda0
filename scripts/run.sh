#!/usr/bin/env bash
# Set up, build, and start Tarvela from its portable folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec build/tarvela/tarvela "$@"
