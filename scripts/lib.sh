# Shared by the scripts: both builds and the Wine set-up. Source it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native_dir=$root/build/native
windows_dir=$root/build/windows
jobs=$(nproc 2>/dev/null || echo 4)

# build/native: librv12_css.so and its tests; build/windows: rv12_css.dll
# and its tests, cross-built with mingw-w64 (the presets of the same names
# in CMakePresets.json). Every warning is an error here.
build_both() {
  (cd "$root" && cmake --preset native -DRV12_WERROR=ON >/dev/null)
  cmake --build "$native_dir" -j "$jobs"
  (cd "$root" && cmake --preset windows -DRV12_WERROR=ON >/dev/null)
  cmake --build "$windows_dir" -j "$jobs"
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
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true' EXIT
  # Wine's own background services start with the first program and live
  # as long as the server; started here, they hold no test's output open
  # (ctest would wait for them).
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
