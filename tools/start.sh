#!/usr/bin/env bash
# Installs what is needed, builds, and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
if [ -x build/bin/qubra ]; then
  exec build/bin/qubra "$@"
fi
echo "Built into build/bin; the main program is not part of this build yet."
