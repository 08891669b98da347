#!/usr/bin/env bash
# Builds the app (release preset) and runs it in the phone window with its defaults.
# Arguments are handed to the app, e.g.:
#   scripts/run.sh --os ios --lang de --size 640x960 --zoom 0.5 --data-root /tmp/korvel-data
# Without a display: xvfb-run -a scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release
cmake --build --preset release

# Local stand-in servers (content server, weather, social) are started here, before the app,
# once tools/standin/ provides them; stop them in the trap below.
# trap 'kill "${standin_pid}" 2>/dev/null || true' EXIT

build/release/app_root/korvel "$@"
