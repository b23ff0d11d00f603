#!/usr/bin/env bash
# The WebAssembly benchmarks (bench/web/run.mjs): module size, import and
# preview times in node and Chromium beside native, and the playground's
# keystroke-to-preview time on bootstrap.css. Builds build/native and
# build/wasm first, and installs the browser driver as the tests do.
#
#   bench/web/run.sh              ROUNDS (default 15) and KEYSTROKES (15) in the environment
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"

(cd "$root" && cmake --preset native >/dev/null && cmake --build "$native_dir" --target rv12_web_batch rv12css >/dev/null)
(cd "$root" && cmake --preset wasm >/dev/null && cmake --build "$wasm_dir" >/dev/null)
(cd "$wasm_dir" && ctest -R web_browser_driver >/dev/null)
NODE_PATH=$wasm_dir/browser_driver/node_modules node "$root/bench/web/run.mjs" "$root" "$wasm_dir" "$native_dir"
