#!/usr/bin/env bash
# Start benchmark: the time from launching the app to its first painted frame, beside the first
# paint of a bare Qt window (bench/first_paint_window.cpp). The bare window is the floor: the
# least any Qt program can do to show a frame (application object, platform connection, one
# window, one paint), so the ratio says what the app adds to it.
#
# What is timed is launch to frame, not whole processes (which would add each one's teardown):
# stamped_exec reads CLOCK_MONOTONIC and then execs the program, and the program prints the same
# clock once its frame has been flushed to the X server ("first-frame-ns"; the app through the
# simulator's --exit-when-ready, at the first frame painted after its menu is built). Both run
# under one virtual X display (Xvfb, started here) with the content and weather stand-ins
# running, and the three kinds of run take turns run by run, in a rotating order:
# - the bare window;
# - the app's first start: content stored (nothing new on the server), the legal disclaimer not
#   yet accepted, so its first frame is the disclaimer over the menu;
# - the app on a data folder where the disclaimer was accepted with "don't show again": its first
#   frame is the menu.
# Each app run starts on a fresh copy of its data folder, made before the clock is read.
#
# Builds nothing; needs the release build with the benchmarks:
#   cmake --preset release -DKORVEL_BUILD_BENCH=ON && cmake --build --preset release
# Usage: bench/start_bench.sh [RUNS]   (default 30 timed runs of each, after 3 warm-ups)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
korvel="${build}/app_root/korvel"
bare="${build}/bench/first_paint_window"
stamped="${build}/bench/stamped_exec"
content_standin="${build}/tools/standin/content_standin"
weather_standin="${build}/tools/standin/weather/weather_standin"
runs="${1:-30}"
warmups=3

for f in "${korvel}" "${bare}" "${stamped}" "${content_standin}" "${weather_standin}"; do
  if [ ! -x "${f}" ]; then
    echo "start_bench.sh: ${f} is missing; build with:" >&2
    echo "  cmake --preset release -DKORVEL_BUILD_BENCH=ON && cmake --build --preset release" >&2
    exit 1
  fi
done
for tool in xdotool xvfb-run timeout; do
  command -v "${tool}" >/dev/null || { echo "start_bench.sh: ${tool} is missing (scripts/setup.sh)" >&2; exit 1; }
done

# One display for the whole benchmark, so that no run pays for starting an X server.
if [ -z "${START_BENCH_DISPLAY_READY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1200x24" env START_BENCH_DISPLAY_READY=1 "$0" "$@"
fi

work="$(mktemp -d)"
pids=()
accept_pid=""
cleanup() {
  if [ -n "${accept_pid}" ]; then kill "${accept_pid}" 2>/dev/null || true; fi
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
content_port=""
weather_port=""
start_standin content_port "${content_standin}" --content "${build}/standin_content"
start_standin weather_port "${weather_standin}"
export KORVEL_SERVER_URL="http://127.0.0.1:${content_port}/wendrix/rest/"
export KORVEL_WEATHER_URL="http://127.0.0.1:${weather_port}"

# The phone at 1:1, so that neither program pays for scaling its picture to the window.
window_size=640x1136
app_options=(--zoom 1 --exit-when-ready)
first_data="${work}/first-start"
accepted_data="${work}/disclaimer-accepted"

# The first start's folder: a run on an empty folder says yes to the download by itself and
# quits at its first frame after the download, the disclaimer over the menu.
if ! timeout 120 "${korvel}" --data-root "${first_data}" "${app_options[@]}" --auto-close-popups \
  >"${work}/download.log" 2>&1 || ! find "${first_data}" -name medias.xml | grep -q .; then
  echo "start_bench.sh: the download run stored no content" >&2
  cat "${work}/download.log" >&2
  exit 1
fi
if find "${first_data}" -name config.xml | grep -q .; then
  echo "start_bench.sh: the download run left a settings file: the disclaimer would not show" >&2
  exit 1
fi

# The accepted folder: the same content, and the disclaimer's "don't show again" box ticked and
# ACCEPT tapped (at stage 170,1069 and 320,984, the same in window pixels at zoom 1) by xdotool.
accept_disclaimer() {
  local settle="$1"
  rm -rf "${accepted_data}"
  cp -a "${first_data}" "${accepted_data}"
  "${korvel}" --data-root "${accepted_data}" --zoom 1 >"${work}/accept.log" 2>&1 &
  accept_pid=$!
  local wid=""
  for _ in $(seq 100); do
    wid="$(xdotool search --name "Phone simulator" 2>/dev/null | head -1 || true)"
    [ -n "${wid}" ] && break
    sleep 0.1
  done
  sleep "${settle}"
  if [ -n "${wid}" ]; then
    xdotool mousemove --window "${wid}" 170 1069 click 1 2>/dev/null || true
    sleep 0.5
    xdotool mousemove --window "${wid}" 320 984 click 1 2>/dev/null || true
  fi
  local config=""
  for _ in $(seq 50); do
    config="$(find "${accepted_data}" -name config.xml | head -1)"
    [ -n "${config}" ] && break
    sleep 0.1
  done
  kill "${accept_pid}" 2>/dev/null || true
  wait "${accept_pid}" 2>/dev/null || true
  accept_pid=""
  [ -n "${config}" ] && grep -q '<disclaimerDontShowAgain>true<' "${config}"
}
accepted=""
for settle in 2 4 8; do
  if accept_disclaimer "${settle}"; then
    accepted=1
    break
  fi
done
if [ -z "${accepted}" ]; then
  echo "start_bench.sh: the disclaimer could not be accepted with \"don't show again\"" >&2
  cat "${work}/accept.log" >&2
  exit 1
fi
cp -a "${first_data}" "${work}/first-start.pristine"
cp -a "${accepted_data}" "${work}/disclaimer-accepted.pristine"

names=("bare window" "korvel, first start (disclaimer)" "korvel, disclaimer accepted (menu)")
# One run of kind $1: prints the milliseconds from the clock reading before the exec to the
# flushed frame.
run_once() {
  local cmd=()
  case "$1" in
    0) cmd=("${bare}" "${window_size}") ;;
    1)
      rm -rf "${first_data}"
      cp -a "${work}/first-start.pristine" "${first_data}"
      cmd=("${korvel}" --data-root "${first_data}" "${app_options[@]}")
      ;;
    2)
      rm -rf "${accepted_data}"
      cp -a "${work}/disclaimer-accepted.pristine" "${accepted_data}"
      cmd=("${korvel}" --data-root "${accepted_data}" "${app_options[@]}")
      ;;
  esac
  local out
  if ! out="$(timeout 60 "${stamped}" "${cmd[@]}" 2>"${work}/run.log")"; then
    echo "start_bench.sh: ${names[$1]} did not end well" >&2
    cat "${work}/run.log" >&2
    return 1
  fi
  awk '/^start-ns / { s = $2 } /^first-frame-ns / { f = $2 }
    END { if (s == "" || f == "") exit 1; printf "%.2f\n", (f - s) / 1e6 }' <<<"${out}" || {
    echo "start_bench.sh: ${names[$1]} printed no frame time: ${out}" >&2
    return 1
  }
}

echo "Launch to the first frame flushed to the X server (CLOCK_MONOTONIC before the exec and after"
echo "the flush), ${runs} runs of each after ${warmups} warm-ups, interleaved, under Xvfb, window ${window_size}."
for ((i = 0; i < warmups + runs; i++)); do
  for ((k = 0; k < 3; k++)); do
    kind=$(((i + k) % 3))
    ms="$(run_once "${kind}")"
    if ((i >= warmups)); then echo "${ms}" >>"${work}/times-${kind}"; fi
  done
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -g "$1" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.1f to %.1f", lo, hi }'; }
bare_ms="$(median "${work}/times-0")"
for kind in 0 1 2; do
  ms="$(median "${work}/times-${kind}")"
  printf "%-38s median %6.1f ms (%s ms)" "${names[$kind]}:" "${ms}" "$(range "${work}/times-${kind}")"
  if ((kind > 0)); then awk -v a="${ms}" -v b="${bare_ms}" 'BEGIN { printf ", %.2fx the bare window", a / b }'; fi
  echo
done
echo "target: <= 2x the bare window"
