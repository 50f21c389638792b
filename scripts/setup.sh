#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages and prepares the
# project's Wine prefix. Safe to run again: it only does what is missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-env.sh"

packages=(
  cmake ninja-build g++ python3 googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb x11-utils imagemagick fonts-wqy-microhei libstb-dev unicode-data
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Bump when the prefix needs different settings; an older prefix is then set up again.
prefix_version=1
marker="$WINEPREFIX/.tidewren-prefix"
if [ "$(cat "$marker" 2>/dev/null)" != "$prefix_version" ]; then
  echo "setup: preparing the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # No mono or gecko: their installers would ask for a download this machine cannot make.
  WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" "$WINELOADER" wineboot -i >/dev/null 2>&1
  reg() { "$WINELOADER" reg add "$@" /f >/dev/null; }
  fontlink='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2"; do
    reg "$fontlink" /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei"
  done
  # A crashing test must fail, not wait for someone to close winedbg's dialog.
  reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  "$WINESERVER" -w
  echo "$prefix_version" > "$marker"
fi
