#!/usr/bin/env bash
# Fails when a file includes one from a layer above its own. The layers,
# lowest first: core, widgets, ports, instruments, then webvisu and editing
# (side by side, neither includes the other), then shell.
set -uo pipefail
cd "$(dirname "$0")/.."

allowed() { # layer -> the layers it may include
  case $1 in
    core) echo "core" ;;
    widgets) echo "core widgets" ;;
    ports) echo "core widgets ports" ;;
    instruments) echo "core widgets ports instruments" ;;
    webvisu) echo "core widgets ports instruments webvisu" ;;
    editing) echo "core widgets ports instruments editing" ;;
    shell) echo "core widgets ports instruments webvisu editing shell" ;;
  esac
}

bad=0
for layer in core widgets ports instruments webvisu editing shell; do
  [ -d "$layer" ] || continue
  ok=" $(allowed "$layer") "
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    case $ok in
      *" $target "*) ;;
      *)
        # Only includes of our own layers count; "ui_x.h" and the like are not ours.
        if [ -n "$(allowed "$target")" ]; then
          echo "$file:$line: $layer includes $target: $text"
          bad=1
        fi
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$layer" --include='*.h' --include='*.cpp')
done
if [ $bad -ne 0 ]; then
  echo "Layer check failed: a lower layer includes a higher one."
  exit 1
fi
echo "Layer check passed."
