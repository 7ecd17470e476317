#!/usr/bin/env bash
# Runs every test of a build folder headless: offscreen for most, a virtual X server where real X11 windows are needed.
set -euo pipefail
build="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
cd "$build"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --output-on-failure --timeout 300 -j"$(nproc)"
