#!/usr/bin/env bash
# The packages as a host outside the project meets them.
#   check_package.sh install BUILD PREFIX LIBDIR VERSION TOOL
#       installs BUILD, checks the tree and the SONAME links, moves the tree
#       to PREFIX (it must work anywhere) and runs the installed tool there
#       without a library path; TOOL is the tool's name, or "" when not built
#   check_package.sh find-package PREFIX WORK VERSION CC GENERATOR
#       builds the consumer with find_package(rv12_css CONFIG), runs it
#   check_package.sh pkg-config PREFIX WORK LIBDIR VERSION CC
#       builds the consumer with the flags of pkg-config, runs it
#   check_package.sh zip BUILD WORK VERSION CC DLLTOOL WINE GENERATOR TOOLCHAIN TOOL
#       packs the release ZIP and checks what it holds; builds the consumer
#       with the mingw compiler against the ZIP's import library, against one
#       made from its .def, and with find_package in a cross build (TOOLCHAIN),
#       and runs the three and the packed tool under Wine
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# What a careful host project compiles with: the header must pass as well.
strict=(-std=c99 -Wall -Wextra -pedantic -Werror)

fail() { echo "package: $*" >&2; exit 1; }

# Runs a step quietly; on failure shows what it printed.
quietly() {  # log, command...
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed: $*"; }
}

public_headers() { (cd "$source_dir" && ls include/*.h); }

cmake_package_files() {  # libdir
  local name
  for name in config config-version targets targets-CONFIG; do echo "$1/cmake/rv12_css/rv12_css-$name.cmake"; done
  echo "$1/pkgconfig/rv12_css.pc"
}

# Checks that DIR holds exactly the files and links named on stdin; the
# per-configuration targets file counts under one name.
expect_tree() {  # dir
  local expected actual
  expected=$(LC_ALL=C sort)
  actual=$(cd "$1" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' |
    sed 's/rv12_css-targets-[a-z]*\.cmake$/rv12_css-targets-CONFIG.cmake/' | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    echo "missing:    $(comm -23 <(echo "$expected") <(echo "$actual") | tr '\n' ' ')" >&2
    echo "unexpected: $(comm -13 <(echo "$expected") <(echo "$actual") | tr '\n' ' ')" >&2
    fail "$1 does not hold what the package should"
  fi
}

# The examples folder of a package: every file of examples/.
example_files() {  # folder in the package
  (cd "$source_dir/examples" && ls) | sed "s|^|$1/|"
}

# Every file that the examples of the tool's help texts read is in the
# package's examples folder, or is made by an earlier example of the same
# help (after -o or >).
check_help_examples() {  # examples folder, tool command...
  local examples=$1 command text missing
  shift
  for command in "" import export roundtrip explain preview prepare info help; do
    # shellcheck disable=SC2086
    text=$("$@" $command --help | tr -d '\r') || fail "$* $command --help fails"
    missing=$(awk -v dir="$examples" '
      /^Examples:/ { inside = 1; next }
      inside && /^  / {
        for (i = 1; i <= NF; i++) {
          if ($i ~ /\.(css|json|block)$/ && !made[$i]) {
            if ($(i - 1) == "-o" || $(i - 1) == ">") { made[$i] = 1; continue }
            if ((getline probe < (dir "/" $i)) < 0) print $i
            close(dir "/" $i)
          }
        }
      }
      inside && !/^  / { inside = 0 }' <<<"$text")
    [ -z "$missing" ] || fail "rv12css $command --help names files the package does not hold: $missing"
  done
}

expect_link() {  # link, target
  [ "$(readlink "$1")" = "$2" ] || fail "$1 should link to $2, links to '$(readlink "$1")'"
}

check_install() {
  local build=$1 prefix=$2 libdir=$3 version=$4 tool=${5:-}
  local major=${version%%.*} staging=$prefix.staging
  rm -rf "$prefix" "$staging"
  mkdir -p "$(dirname "$prefix")"
  quietly "$prefix.log" cmake --install "$build" --prefix "$staging"
  {
    [ -z "$tool" ] || echo "bin/$tool"
    public_headers
    printf '%s\n' "$libdir/librv12_css.so" "$libdir/librv12_css.so.$major" "$libdir/librv12_css.so.$version"
    cmake_package_files "$libdir"
    printf '%s\n' share/doc/rv12_css/README.md share/doc/rv12_css/LICENSE share/doc/rv12_css/host-guide.md
    example_files share/doc/rv12_css/examples
  } | expect_tree "$staging"
  expect_link "$staging/$libdir/librv12_css.so" "librv12_css.so.$major"
  expect_link "$staging/$libdir/librv12_css.so.$major" "librv12_css.so.$version"
  local soname
  soname=$(objdump -p "$staging/$libdir/librv12_css.so.$version" | awk '$1 == "SONAME" { print $2 }')
  [ "$soname" = "librv12_css.so.$major" ] || fail "SONAME is '$soname', expected librv12_css.so.$major"

  mv "$staging" "$prefix"
  if [ -n "$tool" ]; then
    (cd / && env -u LD_LIBRARY_PATH "$prefix/bin/$tool" info >/dev/null) ||
      fail "the installed $tool does not run from the moved tree"
    check_help_examples "$prefix/share/doc/rv12_css/examples" env -u LD_LIBRARY_PATH "$prefix/bin/$tool"
  fi
  echo "installed and moved to $prefix: librv12_css.so.$version (SONAME $soname)${tool:+, $tool runs}"
}

# Builds the consumer's own CMake project in WORK/build against the package
# in PREFIX.
build_with_find_package() {  # prefix, work, version, generator, cmake arguments...
  local prefix=$1 work=$2 version=$3 generator=$4
  shift 4
  rm -rf "$work"
  mkdir -p "$work"
  quietly "$work/configure.log" cmake -S "$here" -B "$work/build" -G "$generator" \
    -DCMAKE_PREFIX_PATH="$prefix" -DRV12_WANTED_VERSION="$version" "$@"
  local found
  found=$(sed -n 's/^rv12_css_DIR:PATH=//p' "$work/build/CMakeCache.txt")
  [[ $found == "$prefix"/* ]] || fail "find_package found $found, not the package in $prefix"
  quietly "$work/build.log" cmake --build "$work/build"
}

check_find_package() {
  local prefix=$1 work=$2 version=$3 cc=$4 generator=$5
  build_with_find_package "$prefix" "$work" "$version" "$generator" -DCMAKE_C_COMPILER="$cc"
  "$work/build/consumer"
}

check_pkg_config() {
  local prefix=$1 work=$2 libdir=$3 version=$4 cc=$5
  rm -rf "$work"
  mkdir -p "$work"
  # This package alone, none of the system's.
  export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig PKG_CONFIG_PATH=
  local found
  found=$(pkg-config --modversion rv12_css) || fail "pkg-config does not find rv12_css"
  [ "$found" = "$version" ] || fail "pkg-config gives version $found, expected $version"
  # shellcheck disable=SC2046
  "$cc" "${strict[@]}" -DRV12_EXPECTED_VERSION="\"$found\"" "$here/consumer.c" \
    $(pkg-config --cflags --libs rv12_css) -o "$work/consumer"
  LD_LIBRARY_PATH=$prefix/$libdir "$work/consumer"
}

check_zip() {
  local build=$1 work=$2 version=$3 cc=$4 dlltool=$5 wine=$6 generator=$7 toolchain=$8 tool=${9:-}
  local name=rv12_css-$version-win32
  rm -rf "$work"
  mkdir -p "$work/app"
  quietly "$work/cpack.log" bash -c 'cd "$1" && cpack -G ZIP -B "$2"' _ "$build" "$work/cpack"
  [ -f "$work/cpack/$name.zip" ] || fail "cpack made no $name.zip"
  (cd "$work" && cmake -E tar xf "cpack/$name.zip")
  local zip=$work/$name
  {
    printf '%s\n' bin/rv12_css.dll lib/librv12_css.dll.a lib/rv12_css.def README.md LICENSE host-guide.md
    example_files examples
    [ -z "$tool" ] || echo "bin/$tool"
    public_headers
    cmake_package_files lib
  } | expect_tree "$zip"

  # A host ships the DLL beside its program. The second import library is
  # what a linker makes from the .def alone.
  cp "$zip/bin/rv12_css.dll" "$work/app/"
  "$dlltool" -k -d "$zip/lib/rv12_css.def" -l "$work/from_def.a"
  "$cc" "${strict[@]}" -DRV12_EXPECTED_VERSION="\"$version\"" -I"$zip/include" "$here/consumer.c" \
    -L"$zip/lib" -lrv12_css -o "$work/app/consumer.exe"
  "$cc" "${strict[@]}" -DRV12_EXPECTED_VERSION="\"$version\"" -I"$zip/include" "$here/consumer.c" \
    "$work/from_def.a" -o "$work/app/consumer_def.exe"
  echo "== against lib/librv12_css.dll.a"
  "$wine" "$work/app/consumer.exe"
  echo "== against an import library made from lib/rv12_css.def"
  "$wine" "$work/app/consumer_def.exe"
  echo "== with find_package in a cross build"
  build_with_find_package "$zip" "$work/find-package" "$version" "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  cp "$work/find-package/build/consumer.exe" "$work/app/consumer_cmake.exe"
  "$wine" "$work/app/consumer_cmake.exe"
  if [ -n "$tool" ]; then
    "$wine" "$zip/bin/$tool" info >/dev/null || fail "the packed $tool does not run"
    check_help_examples "$zip/examples" "$wine" "$zip/bin/$tool"
  fi
}

mode=${1:-}
shift || true
case $mode in
  install) check_install "$@" ;;
  find-package) check_find_package "$@" ;;
  pkg-config) check_pkg_config "$@" ;;
  zip) check_zip "$@" ;;
  *) fail "usage: check_package.sh install|find-package|pkg-config|zip ARGUMENTS (see the script)" ;;
esac
