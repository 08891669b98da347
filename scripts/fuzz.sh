#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset: clang 14, libFuzzer, ASan+UBSan) and runs every target
# at once for FUZZ_SECONDS (30 by default) on a copy of its seed corpus, so the committed corpus
# never grows. Prints each target's executions; exits non-zero when a build step fails or any
# target finds something (crash, sanitizer report, failed check, leak, timeout, memory limit).
# Findings are kept in build/fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [target...]   (all targets when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
all_targets=(rules medias config countries catalogue weather nav download videoprobe share particles pending)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

# The longest input each target tries (64 KiB unless named here).
declare -A max_len=()

scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

bin="$PWD/build/fuzz/fuzz"
work="$PWD/build/fuzz/run"
findings="$PWD/build/fuzz/findings"
rm -rf "${work}"
mkdir -p "${work}" "${findings}"
pids=()
for t in "${targets[@]}"; do
  [ -x "build/fuzz/fuzz/fuzz_${t}" ] || { echo "fuzz.sh: no target ${t}" >&2; exit 2; }
  mkdir -p "${work}/${t}/corpus" "${findings}/${t}"
  cp fuzz/corpus/"${t}"/* "${work}/${t}/corpus/" 2>/dev/null || true
  args=(-max_total_time="${seconds}" -max_len="${max_len[$t]:-65536}" -rss_limit_mb=2048 -timeout=10
        -print_final_stats=1 -artifact_prefix="${findings}/${t}/")
  [ -f "fuzz/dict/${t}.dict" ] && args+=(-dict="$PWD/fuzz/dict/${t}.dict")
  # Each target runs in its own folder, so nothing it writes lands in the source tree.
  (cd "${work}/${t}" && exec "${bin}/fuzz_${t}" "${args[@]}" corpus >log 2>&1) &
  pids+=("$!")
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "${work}/${t}/log" | tail -1)"
  if [ "${status}" -eq 0 ]; then
    printf 'fuzz %-10s ok      %s executions in %s s\n' "${t}" "${runs:-?}" "${seconds}"
  else
    failed=1
    printf 'fuzz %-10s FAILED  (status %s, %s executions); input in %s\n' "${t}" "${status}" "${runs:-?}" \
      "${findings}/${t}/"
    grep -E -A40 'ERROR:|check failed|runtime error|Deadly|timeout|out-of-memory' "${work}/${t}/log" | head -60 >&2 || true
  fi
done
exit "${failed}"
