#!/usr/bin/env bash
# Builds the web page (the web preset, into build/web), installs the test's
# own browser driver from its lock file, and runs page_test.mjs against the
# page in Debian's Chromium.  scripts/setup installs emscripten and chromium.
#
#   run_page_test.sh SOURCE_DIRECTORY PROGRAM DIALOG_PICTURE
set -euo pipefail
source_dir=$1
program=$2
dialog_picture=$3
cd "$source_dir"

for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "run_page_test.sh: $tool is missing (scripts/setup installs it)" >&2
    exit 1
  fi
done

cmake --preset web >/dev/null
cmake --build --preset web

cd tests/web
# The driver exactly as the lock file has it; npm's cache makes this quick.
npm ci --no-audit --no-fund --prefer-offline --loglevel=error
# Headless Chromium still opens the X display it is given: it gets none.
exec env -u DISPLAY -u WAYLAND_DISPLAY node --test-reporter=spec page_test.mjs "$source_dir/build/web" "$program" "$dialog_picture"
