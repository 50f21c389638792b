#!/usr/bin/env bash
# Builds the program, assembles its installation folder and starts it under Wine.
#   ./run.sh [arguments for the program]   build and start (headless: a screenshot)
#   ./run.sh --no-start                    build only; prints the installation folder
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

no_start=false
if [ "${1:-}" = "--no-start" ]; then
  no_start=true
  shift
fi

scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target dist
dist="$PWD/build/win64/dist"
if $no_start; then
  echo "$dist"
  exit 0
fi

. scripts/wine-env.sh
program="$dist/TidewrenExplorer.exe"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  cd "$dist"
  exec "$WINELOADER" "$program" "$@"
fi

# No display: show it on a private one and take a picture of it.
. scripts/xvfb.sh
start_private_display
log="$PWD/build/run.log"
(cd "$dist" && exec "$WINELOADER" "$program" "$@") >"$log" 2>&1 &
program_pid=$!
stop() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  stop_private_display
}
trap stop EXIT

for _ in $(seq 300); do
  if xwininfo -root -tree 2>/dev/null | grep -qi '"tidewrenexplorer.exe"'; then break; fi
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "The program ended before its window appeared; its output is in $log." >&2
    exit 1
  fi
  sleep 0.2
done
sleep 2  # let it finish painting
shot="$PWD/build/run-screenshot.png"
import -window root "$shot"
echo "No display: the program ran on a private Xvfb display. Screenshot: $shot"
