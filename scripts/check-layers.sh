#!/usr/bin/env bash
# Fails when a source file includes a layer above its own, a header publishes a global
# pointer, or a thread is started outside the background-work pool. The layers, lowest
# first; each may include only itself and those before it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

layers=(core platform services files imaging pane app)
found=0
for i in "${!layers[@]}"; do
  above=("${layers[@]:i+1}")
  [ ${#above[@]} -gt 0 ] || continue
  pattern="#include \"($(IFS='|'; echo "${above[*]}"))/"
  if grep -rnE "$pattern" "src/${layers[i]}"; then found=1; fi
done
if [ $found -ne 0 ]; then
  echo "check-layers: the includes above point up the layers (${layers[*]})" >&2
  exit 1
fi

# A part of the folder pane includes no other part: the folder pane routes between them. The
# headers every part may include are the pane's state, its host, its targets and its options.
shared='PaneState|PaneHost|FolderTarget|PaneOptions'
for file in src/pane/*; do
  part=$(basename "${file%.*}")
  [ "$part" = FolderPane ] && continue
  if grep -HnE '#include "pane/' "$file" | grep -vE "#include \"pane/($part|$shared)\.h\""; then found=1; fi
done
if [ $found -ne 0 ]; then
  echo "check-layers: a part of the pane includes another part's header" >&2
  exit 1
fi

# Process-wide objects are reached through accessor functions, never an extern pointer.
if grep -rnE '^\s*extern\b.*\*' src --include='*.h'; then
  echo "check-layers: a header declares an extern pointer" >&2
  exit 1
fi

# Work off the user-interface thread goes through the one pool, which alone starts threads.
if grep -rnE '\bstd::(thread|jthread|async)\b|\b(CreateThread|_beginthreadex)\b' src | grep -v '^src/platform/win/WorkPool.cpp:'; then
  echo "check-layers: a thread is started outside the background-work pool" >&2
  exit 1
fi
echo "check-layers: every include points down the layers"
