#!/usr/bin/env bash
# Builds everything from clean with AddressSanitizer and UndefinedBehaviorSanitizer (asan preset)
# and runs every test headless, LeakSanitizer on. Exits non-zero when a build step or a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

# The build itself runs sanitized programs (the picture generator, test discovery), so they get the
# same sanitizer settings as the tests.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

rm -rf build/asan
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --output-on-failure -j "$(nproc)"
