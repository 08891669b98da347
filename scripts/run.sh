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

# Local stand-in servers are started here, before the app, and stopped when it ends. The content
# stand-in serves the sample content on the port of the app's default server address
# (config/services.ini); KORVEL_CONTENT_PORT picks another one.
standin_pids=()
stop_standins() {
  for pid in "${standin_pids[@]}"; do kill "${pid}" 2>/dev/null || true; done
  for pid in "${standin_pids[@]}"; do wait "${pid}" 2>/dev/null || true; done
}
trap stop_standins EXIT

# Starts a stand-in program and waits (at most 10 s) for its "listening <port>" line.
start_standin() {
  local log
  log="$(mktemp)"
  "$@" >"${log}" 2>&1 &
  standin_pids+=("$!")
  for _ in $(seq 100); do
    if grep -q '^listening ' "${log}"; then rm -f "${log}"; return 0; fi
    if ! kill -0 "${standin_pids[-1]}" 2>/dev/null; then cat "${log}" >&2; rm -f "${log}"; return 1; fi
    sleep 0.1
  done
  echo "run.sh: $1 did not start" >&2
  rm -f "${log}"
  return 1
}

content_port="${KORVEL_CONTENT_PORT:-8765}"
start_standin build/release/tools/standin/content_standin --port "${content_port}" \
  --content build/release/standin_content
if [ -n "${KORVEL_CONTENT_PORT:-}" ]; then
  export KORVEL_SERVER_URL="http://127.0.0.1:${content_port}/wendrix/rest/"
fi

# The weather stand-in, on its default port; the app is pointed at it unless KORVEL_WEATHER_URL
# says otherwise (the app's own default is the real service over HTTPS).
if [ -x build/release/tools/standin/weather/weather_standin ]; then
  weather_port="${KORVEL_WEATHER_PORT:-8766}"
  # The stand-in refuses requests without a key, as the real service does; when the app is pointed
  # at it, both get the same one.
  weather_key="${KORVEL_WEATHER_KEY:-standin-weather-key}"
  start_standin build/release/tools/standin/weather/weather_standin --port "${weather_port}" --key "${weather_key}"
  if [ -z "${KORVEL_WEATHER_URL:-}" ]; then
    export KORVEL_WEATHER_URL="http://127.0.0.1:${weather_port}"
    export KORVEL_WEATHER_KEY="${weather_key}"
  fi
fi

build/release/app_root/korvel "$@"
