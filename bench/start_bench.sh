#!/usr/bin/env bash
# Start benchmark: the time from launching the app to its first painted menu frame, with stored
# content and nothing new on the content server, beside the first paint of a bare Qt window
# (bench/first_paint_window.cpp) in the same run. The bare window is the floor: the least any Qt
# program can do to show a frame (application object, platform connection, one window, one
# paint), so the ratio says what the app adds to it.
#
# Both programs run the same way: whole processes under one virtual X display (Xvfb, started
# here), timed by hyperfine, each quitting at the end of its first paint (the app through the
# simulator's --exit-when-ready, which waits for the first frame painted after the menu is built).
# The app's data root is filled by a first run before the timing (the download popup's OK is
# clicked with xdotool); the timed starts then compare the stored content with the stand-in's
# and find nothing new. The local content and weather stand-ins run throughout.
#
# Builds nothing; needs the release build with the benchmarks:
#   cmake --preset release -DKORVEL_BUILD_BENCH=ON && cmake --build --preset release
# Usage: bench/start_bench.sh [RUNS]   (default 30 timed runs of each, after 3 warm-ups)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
korvel="${build}/app_root/korvel"
bare="${build}/bench/first_paint_window"
content_standin="${build}/tools/standin/content_standin"
weather_standin="${build}/tools/standin/weather/weather_standin"
runs="${1:-30}"

for f in "${korvel}" "${bare}" "${content_standin}" "${weather_standin}"; do
  if [ ! -x "${f}" ]; then
    echo "start_bench.sh: ${f} is missing; build with:" >&2
    echo "  cmake --preset release -DKORVEL_BUILD_BENCH=ON && cmake --build --preset release" >&2
    exit 1
  fi
done
for tool in hyperfine xdotool xvfb-run; do
  command -v "${tool}" >/dev/null || { echo "start_bench.sh: ${tool} is missing (scripts/setup.sh)" >&2; exit 1; }
done

# One display for the whole benchmark, so that no run pays for starting an X server.
if [ -z "${START_BENCH_DISPLAY_READY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1200x24" env START_BENCH_DISPLAY_READY=1 "$0" "$@"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "${pid}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "${pid}" 2>/dev/null || true; done
  rm -rf "${work}"
}
trap cleanup EXIT
# A signal ends the script through its exit, so that the clean-up runs then too.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Starts a stand-in on a free port and stores the port in the variable named by $1 (waits at
# most 10 s for "listening N"). It runs in this shell, not in a $(...) subshell, so that its
# process id reaches the clean-up list.
start_standin() {
  local port_var="$1"
  shift
  local log="${work}/standin-${port_var}.log"
  "$@" --port 0 >"${log}" 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do
    if grep -q '^listening ' "${log}"; then
      printf -v "${port_var}" '%s' "$(sed -n 's/^listening //p' "${log}")"
      return 0
    fi
    sleep 0.1
  done
  echo "start_bench.sh: $1 did not start" >&2
  cat "${log}" >&2
  return 1
}
start_standin content_port "${content_standin}" --content "${build}/standin_content"
start_standin weather_port "${weather_standin}"
export KORVEL_SERVER_URL="http://127.0.0.1:${content_port}/wendrix/rest/"
export KORVEL_WEATHER_URL="http://127.0.0.1:${weather_port}"

# The phone at 1:1, so that neither program pays for scaling its picture to the window.
zoom=1
window_size=640x1136
data_root="${work}/data"
app=("${korvel}" --data-root "${data_root}" --zoom "${zoom}" --exit-when-ready)

# The first run downloads the content once the popup's OK (at stage 320,970, the same in window
# pixels at zoom 1) is tapped; it quits by itself when the menu shows.
"${app[@]}" >"${work}/first-run.log" 2>&1 &
first=$!
pids+=("${first}")
for _ in $(seq 300); do
  kill -0 "${first}" 2>/dev/null || break
  wid="$(xdotool search --name "Phone simulator" 2>/dev/null | head -1 || true)"
  if [ -n "${wid}" ]; then xdotool mousemove --window "${wid}" 320 970 click 1 2>/dev/null || true; fi
  sleep 0.2
done
if kill -0 "${first}" 2>/dev/null; then
  echo "start_bench.sh: the first run did not reach the menu" >&2
  exit 1
fi
if ! find "${data_root}" -name medias.xml | grep -q .; then
  echo "start_bench.sh: the first run stored no content" >&2
  cat "${work}/first-run.log" >&2
  exit 1
fi

echo "Start to the first painted frame: the app (stored content, nothing new on the server) beside"
echo "a bare Qt window (the floor), ${runs} runs each under Xvfb, window ${window_size}."
hyperfine -N --warmup 3 --runs "${runs}" --export-csv "${work}/start.csv" \
  -n "bare window" "${bare} ${window_size}" \
  -n "korvel" "${app[*]}"

# Ratio of the medians (columns: command,mean,stddev,median,user,system,min,max).
awk -F, 'NR == 2 { bare = $4 } NR == 3 { app = $4 }
  END { printf "median: bare window %.1f ms, korvel %.1f ms, ratio %.2fx\n", bare * 1000, app * 1000, app / bare }' \
  "${work}/start.csv"
