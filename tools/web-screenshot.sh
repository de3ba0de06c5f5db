#!/usr/bin/env bash
# Keeps a PNG of what a browser shows of the web visualisation, for a person
# to look at: headless Chromium loads "/" of examples/webvisu-demo.visu
# (connected on free loopback ports, with an instrument on channel 1) while
# a peer of its TCP server port sends "#1F42;". This is the browser test's
# own run; it fails when the test does.
#   tools/web-screenshot.sh [OUT.png]     default build/shots/web/webvisu.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build/shots/web/webvisu.png}")"
. "$root/tools/deps.sh"
cd "$root"
lumatra_install_deps
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" --target test_browser >/dev/null
mkdir -p "$(dirname "$out")"
rm -f "$out"
QT_QPA_PLATFORM=offscreen LUMATRA_WEBSHOT="$out" "$root/build/test/test_browser" \
  --gtest_filter='Browser.Chromium*' >/dev/null
if [ ! -s "$out" ]; then
  echo "no picture was taken" >&2
  exit 1
fi
echo "$out"
