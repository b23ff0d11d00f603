# Shared by the scripts: both builds and the Wine set-up. Source it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native_dir=$root/build/native
windows_dir=$root/build/windows
wasm_dir=$root/build/wasm
jobs=$(nproc 2>/dev/null || echo 4)

# The Debian 12 packages everything here needs; scripts/setup installs them.
#   cmake, ninja, g++, make, GoogleTest's sources, pkg-config: the native
#     build, its tests and the package tests;
#   mingw-w64 for i686 (its posix thread variant is the one used) and Wine
#     with its 32-bit part: the DLL, its tests and the release ZIP;
#   CLI11, nlohmann-json: the command-line tool; Google Benchmark: the
#     benchmarks;
#   clang-format: the check that every source is written as .clang-format
#     gives it;
#   clang with its runtimes, valgrind: the fuzzers, the sanitizer and leak
#     checks;
#   Chromium: the browser test of the tool's preview pages and of the
#     playground (its driver comes from npm at test time);
#   emscripten: the WebAssembly module, the npm package and the playground;
#     TypeScript: the check of the package's declarations.
debian_packages=(
  cmake ninja-build g++ make googletest pkgconf
  g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386
  libcli11-dev nlohmann-json3-dev libbenchmark-dev
  clang-format clang libclang-rt-14-dev valgrind
  chromium emscripten node-typescript
)

# node and npm run the browser test. A machine with a node of its own that
# brings npm keeps it (Debian's npm would not install beside it); elsewhere
# these come from Debian.
node_packages=(nodejs npm)
needs_node() {
  ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1
}

# The packages of the list that are not installed, one per line. One query:
# cheap when everything is there.
missing_packages() {
  local native installed package
  native=$(dpkg --print-architecture)
  installed=" $(dpkg-query -W -f='${binary:Package} ${db:Status-Abbrev}\n' "${debian_packages[@]}" 2>/dev/null |
    awk '$2 == "ii" { print $1 }' | sed "s/:$native\$//" | tr '\n' ' ' || true) "
  for package in "${debian_packages[@]}"; do
    [[ $installed == *" ${package%:"$native"} "* ]] || echo "$package"
  done
}

# Installs what is missing through scripts/setup, with sudo when not root.
ensure_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "== not a Debian system: the packages are not checked (scripts/lib.sh lists what is needed)"
    return 0
  fi
  local missing
  missing=$(missing_packages | paste -sd ' ')
  if needs_node; then missing="${missing:+$missing }${node_packages[*]}"; fi
  if [ -z "$missing" ]; then
    echo "== packages: everything needed is installed"
    return 0
  fi
  echo "== packages: installing what is missing: $missing"
  if [ "$(id -u)" -eq 0 ]; then
    "$root/scripts/setup"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$root/scripts/setup"
  else
    echo "Installing packages needs root, and there is no sudo: run scripts/setup as root, then this command again." >&2
    return 1
  fi
}

# build/native: librv12_css.so and its tests; build/windows: rv12_css.dll
# and its tests, cross-built with mingw-w64; build/wasm: the WebAssembly
# module, the npm package and the playground, with emscripten (the presets of
# the same names in CMakePresets.json). Every warning is an error here.
build_both() {
  # The presets use Ninja, which ensure_packages installs where it is missing.
  (cd "$root" && cmake --preset native -DRV12_WERROR=ON >/dev/null)
  cmake --build "$native_dir" -j "$jobs"
  (cd "$root" && cmake --preset windows -DRV12_WERROR=ON >/dev/null)
  cmake --build "$windows_dir" -j "$jobs"
  (cd "$root" && cmake --preset wasm -DRV12_WERROR=ON >/dev/null)
  cmake --build "$wasm_dir" -j "$jobs"
}

# build_both with its output in a log, shown only when the build fails.
build_both_quietly() {
  local log=$root/build/build.log
  mkdir -p "$root/build"
  if ! build_both >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "The build failed; the whole output is in $log" >&2
    return 1
  fi
}

# A Wine prefix of the project's own, made once, and a server that stays up
# while the Windows programs run (each start would otherwise cost seconds).
start_wine() {
  export WINEPREFIX=$root/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    echo "Making the Wine prefix $WINEPREFIX (once)"
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
  fi
  # A server already up for this prefix (another of these scripts) serves as
  # well; it answers -p with status 2 and is left to whoever started it.
  if wineserver -p 2>/dev/null; then
    trap 'wineserver -k 2>/dev/null || true' EXIT
  fi
  # Wine's own background services start with the first program and live
  # as long as the server; started here, they hold no test's output open
  # (ctest would wait for them).
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
