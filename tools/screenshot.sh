#!/usr/bin/env bash
# Takes a PNG of Lumatra's main window under Xvfb.
#   tools/screenshot.sh OUT.png [program arguments...]
#   e.g. tools/screenshot.sh /tmp/run.png examples/tcp-demo.visu -connect
# The window saves its own picture once it has been up for
# LUMATRA_SCREENSHOT_DELAY milliseconds (default 1500) and then closes as a
# user would close it. The program runs from a copy in a temporary folder,
# so the settings file it writes on closing stays there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:?usage: tools/screenshot.sh OUT.png [program arguments...]}")"
shift
. "$root/tools/deps.sh"
lumatra_install_deps
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target lumatra >/dev/null

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$root/build/release/lumatra" "$tmp/"
rm -f "$out"
LUMATRA_SCREENSHOT="$out" xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/lumatra" "$@"
if [ ! -s "$out" ]; then
  echo "no picture was taken" >&2
  exit 1
fi
echo "$out"
