#!/usr/bin/env bash
# Builds the four builds and runs every test: the portable core natively (with
# AddressSanitizer and UBSan, and again with ThreadSanitizer) and the Windows tests under Wine on a private Xvfb display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/check-layers.sh
scripts/setup.sh
for preset in native native-tsan win64 win32; do
  echo "== building $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

. scripts/wine-env.sh
. scripts/xvfb.sh
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  stop_private_display
}
trap cleanup EXIT
start_private_display

# One ctest run over both test builds, so that its summary counts every test.
mkdir -p build/all
printf 'subdirs("%s" "%s" "%s")\n' "$PWD/build/native" "$PWD/build/native-tsan" "$PWD/build/win64" > build/all/CTestTestfile.cmake
ctest --test-dir build/all --output-on-failure --parallel 2 --timeout 300
