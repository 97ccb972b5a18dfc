# shellcheck shell=bash
# The Windows export library's dependencies, cross-built for i686 MinGW-w64 from Debian's
# own source packages (sourced after common.sh). Each package is built once per machine
# into a cache outside the work tree, one folder per package and version:
#   $WINDEPS_CACHE/<source package>-<version>/{bin,include,lib}
# so a later build, another work tree or CI on the same machine reuses it, and a new
# Debian version builds beside the old one. A lock per package keeps two builds from
# making the same folder; a folder counts only once its ".complete" mark is written.
# zlib is Debian's MinGW package (libz-mingw-w64-dev), installed by scripts/setup.
if [ -z "${WINDEPS_CACHE:-}" ]; then
  if [ -w /var/cache ]; then WINDEPS_CACHE=/var/cache/ov-windeps
  else WINDEPS_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/ov-windeps; fi
fi
# The dependency build is long and runs once; it may use more jobs than the rest.
WINDEPS_JOBS=${WINDEPS_JOBS:-$JOBS}
WINDEPS_TRIPLE=i686-w64-mingw32
WINDEPS_SYSROOT=/usr/$WINDEPS_TRIPLE

# The newest source version apt knows for a source package.
_windeps_version() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# A folder of compiler names without the -posix suffix, for build systems that
# take a prefix (Qt's CROSS_COMPILE): the posix compilers carry the threading
# model that libstdc++-6.dll and libwinpthread-1.dll of the runtime were built with.
_windeps_tools() {
  local dir=$WINDEPS_CACHE/tools t
  mkdir -p "$dir"
  ln -sf "$(command -v $WINDEPS_TRIPLE-gcc-posix)" "$dir/$WINDEPS_TRIPLE-gcc"
  ln -sf "$(command -v $WINDEPS_TRIPLE-g++-posix)" "$dir/$WINDEPS_TRIPLE-g++"
  for t in ar ranlib strip objcopy objdump nm windres dlltool ld; do
    ln -sf "$(command -v $WINDEPS_TRIPLE-$t)" "$dir/$WINDEPS_TRIPLE-$t"
  done
  echo "$dir"
}

# Unpacks the Debian source of $1 at version $2 (patches applied) into $3; prints
# the source tree's folder.
_windeps_fetch() {
  local pkg=$1 version=$2 work=$3
  rm -rf "$work" && mkdir -p "$work" || return 1
  ( cd "$work" && apt-get -q -o APT::Sandbox::User=root source "$pkg=$version" ) \
      >"$work.fetch.log" 2>&1 || { tail -n 20 "$work.fetch.log" >&2; return 1; }
  find "$work" -mindepth 1 -maxdepth 1 -type d -print -quit
}

# One named step of a builder: "windeps step NAME" goes to the build log first.
# WINDEPS_FAIL_STEP=<package>:<step> makes that step fail instead of running, so
# that anyone can see a failing step end its build.
_windeps_step() {
  local name=$1; shift
  echo "windeps step: $name"
  if [ "${WINDEPS_FAIL_STEP:-}" = "${WINDEPS_PKG:-}:$name" ]; then
    echo "windeps step $name made to fail (WINDEPS_FAIL_STEP)"
    return 1
  fi
  "$@"
}

# Runs the builder $1 with its arguments in a bash process of its own under -e:
# bash ignores -e wherever a status is tested (and the callers test ours), so only
# a separate process makes the first failing step end the build.
_windeps_run_builder() {
  TOP=$TOP BUILD=$BUILD DIST=$DIST JOBS=$JOBS WINDEPS_CACHE=$WINDEPS_CACHE \
  WINDEPS_JOBS=$WINDEPS_JOBS WINDEPS_PKG=$WINDEPS_PKG \
    bash -euo pipefail -c '. "$TOP/scripts/lib/common.sh"; . "$TOP/scripts/lib/windeps.sh"; "$@"' \
    windeps-builder "$@"
}

# Builds package $1 with the function $2 (which gets the source folder, the prefix
# and the rest of the arguments) unless its cached folder is complete, and checks
# the result with _windeps_check_<name> (for _windeps_build_<name>) on every build, the cached folder too: a
# folder an older script made that fails the check is built again. Prints the prefix.
_windeps_package() {
  local pkg=$1 builder=$2 version prefix lockfd rc=0
  shift 2
  version=$(_windeps_version "$pkg")
  [ -n "$version" ] || { echo "windeps: no source package $pkg (is the deb-src entry there? run scripts/setup)" >&2; return 1; }
  prefix=$WINDEPS_CACHE/$pkg-$version
  mkdir -p "$WINDEPS_CACHE" || return 1
  exec {lockfd}>"$WINDEPS_CACHE/$pkg.lock" || return 1
  flock "$lockfd" || rc=1
  [ "$rc" -ne 0 ] || _windeps_package_locked "$pkg" "$version" "$prefix" "$builder" "$@" || rc=1
  flock -u "$lockfd"; exec {lockfd}>&-
  [ "$rc" -eq 0 ] || return 1
  echo "$prefix"
}

_windeps_package_locked() {
  local pkg=$1 version=$2 prefix=$3 builder=$4 problem work src log start
  shift 4
  if [ -f "$prefix/.complete" ]; then
    problem=$("_windeps_check_${builder#_windeps_build_}" "$prefix" 2>&1) && return 0
    echo "windeps: the cached $pkg in $prefix fails its check ($problem); building it again" >&2
    rm -f "$prefix/.complete"
  fi
  echo "windeps: building $pkg $version into $prefix (once per machine)" >&2
  start=$(date +%s)
  rm -rf "$prefix" && mkdir -p "$prefix" || return 1
  work=$WINDEPS_CACHE/build/$pkg-$version
  log=$prefix/build.log
  src=$(_windeps_fetch "$pkg" "$version" "$work") || return 1
  [ -n "$src" ] || { echo "windeps: apt-get source $pkg gave no source folder" >&2; return 1; }
  if ! WINDEPS_PKG=$pkg _windeps_run_builder "$builder" "$src" "$prefix" "$@" >"$log" 2>&1 </dev/null; then
    echo "windeps: $pkg failed, see $log" >&2; tail -n 30 "$log" >&2
    return 1
  fi
  if ! problem=$("_windeps_check_${builder#_windeps_build_}" "$prefix" 2>&1); then
    echo "windeps: $pkg was built but fails its check: $problem (see $log)" >&2
    return 1
  fi
  rm -rf "$work" "$work.fetch.log"
  echo "$pkg $version built in $(( $(date +%s) - start )) s with $WINDEPS_JOBS jobs" >"$prefix/.complete"
  cat "$prefix/.complete" >&2
}

# Each check prints what is wrong and fails, or passes silently. The import and
# export tables are read whole into a variable: a reader that stops at its first
# match (grep -q) in a pipe would kill the producer with SIGPIPE under pipefail.
_windeps_require_files() {
  local f
  for f in "$@"; do [ -e "$f" ] || { echo "missing ${f##*/}"; return 1; }; done
}
_windeps_dll_table() { "$WINDEPS_TRIPLE-objdump" -p "$1" 2>&1; }
_windeps_require_imports() {
  local dll=$1 table name; shift
  table=$(_windeps_dll_table "$dll") || { echo "objdump cannot read ${dll##*/}"; return 1; }
  for name in "$@"; do
    grep -qF "DLL Name: $name" <<<"$table" || { echo "${dll##*/} does not import $name"; return 1; }
  done
}
_windeps_require_exports() {
  local dll=$1 table name; shift
  table=$(_windeps_dll_table "$dll") || { echo "objdump cannot read ${dll##*/}"; return 1; }
  for name in "$@"; do
    grep -qE "[[:space:]]$name\$" <<<"$table" || { echo "${dll##*/} does not export $name"; return 1; }
  done
}

_windeps_build_xz() {
  local src=$1 prefix=$2
  cd "$src" || return 1
  _windeps_step configure ./configure --host="$WINDEPS_TRIPLE" --prefix="$prefix" CC="$WINDEPS_TRIPLE-gcc-posix" \
      --enable-shared --disable-static --disable-xz --disable-xzdec --disable-lzmadec \
      --disable-lzmainfo --disable-lzma-links --disable-scripts --disable-doc --disable-nls
  _windeps_step make make -j "$WINDEPS_JOBS"
  _windeps_step install make install
}
_windeps_check_xz() {
  _windeps_require_files "$1/bin/liblzma-5.dll" "$1/lib/liblzma.dll.a" "$1/include/lzma.h" &&
    _windeps_require_exports "$1/bin/liblzma-5.dll" lzma_stream_decoder lzma_raw_decoder
}

_windeps_build_sqlite() {
  local src=$1 prefix=$2
  cd "$src" || return 1
  # The amalgamation is generated by host tools and is the same for every target.
  _windeps_step configure ./configure --disable-tcl
  _windeps_step amalgamation make sqlite3.c sqlite3.h
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
  _windeps_step compile "$WINDEPS_TRIPLE-gcc-posix" -O2 -shared -o "$prefix/bin/libsqlite3-0.dll" sqlite3.c \
      -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA=1 \
      "-DSQLITE_API=__declspec(dllexport)" \
      -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  _windeps_step install cp sqlite3.h sqlite3ext.h "$prefix/include/"
}
_windeps_check_sqlite() {
  _windeps_require_files "$1/bin/libsqlite3-0.dll" "$1/lib/libsqlite3.dll.a" "$1/include/sqlite3.h" &&
    _windeps_require_exports "$1/bin/libsqlite3-0.dll" sqlite3_open_v2 sqlite3_prepare_v2 sqlite3_column_table_name
}

_windeps_build_libarchive() {
  local src=$1 prefix=$2 xz=$3
  _windeps_step configure cmake -S "$src" -B "$src/build-mingw" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/i686-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DENABLE_LZMA=ON -DENABLE_ZLIB=ON \
      -DLIBLZMA_INCLUDE_DIR="$xz/include" -DLIBLZMA_LIBRARY="$xz/lib/liblzma.dll.a" \
      -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF \
      -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF \
      -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_LibGCC=OFF \
      -DENABLE_CNG=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF \
      -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF \
      -DENABLE_INSTALL=ON
  _windeps_step compile cmake --build "$src/build-mingw" -j "$WINDEPS_JOBS"
  _windeps_step install cmake --install "$src/build-mingw"
  # Only the shared form is wanted: the import library then cannot be mistaken.
  rm -f "$prefix/lib/libarchive_static.a"
}
# 7z needs LZMA and zip needs deflate: a library built without either is no use.
_windeps_check_libarchive() {
  local dll
  dll=$(find "$1/bin" -maxdepth 1 -name 'libarchive*.dll' -print -quit 2>/dev/null)
  [ -n "$dll" ] || { echo "missing libarchive*.dll"; return 1; }
  _windeps_require_files "$1/lib/libarchive.dll.a" "$1/include/archive.h" &&
    _windeps_require_imports "$dll" liblzma zlib1 &&
    _windeps_require_exports "$dll" archive_read_support_format_7zip archive_read_support_format_zip
}

_windeps_build_qt() {
  local src=$1 prefix=$2 tools tool
  tools=$(_windeps_tools)
  cd "$src" || return 1
  # Core only, shared; the host tools (qmake, moc, rcc) are built for this machine.
  _windeps_step configure ./configure -prefix "$prefix" -opensource -confirm-license -release -shared \
      -xplatform win32-g++ -device-option CROSS_COMPILE="$tools/$WINDEPS_TRIPLE-" \
      -no-gui -no-widgets -no-dbus -no-opengl -no-icu -no-openssl -no-glib -no-zstd \
      -system-zlib -I "$WINDEPS_SYSROOT/include" -L "$WINDEPS_SYSROOT/lib" \
      -nomake examples -nomake tests -nomake tools -no-compile-examples
  _windeps_step qmake-files make -j "$WINDEPS_JOBS" sub-src-qmake_all
  _windeps_step corelib make -j "$WINDEPS_JOBS" -C src sub-corelib
  _windeps_step install make -C src/corelib install
  # The code generators Qt5CoreConfig.cmake names (it refuses to load without them).
  for tool in moc rcc; do _windeps_step "install-$tool" make -C "src/tools/$tool" install; done
  mkdir -p "$prefix/bin"
  if [ -x qmake/qmake ]; then cp -a qmake/qmake "$prefix/bin/"; else cp -a bin/qmake "$prefix/bin/"; fi
  # Qt5CoreConfig.cmake refers to the target's mkspec; the install leaves only a few.
  _windeps_step install-mkspecs cp -a mkspecs "$prefix/"
}
_windeps_check_qt() {
  _windeps_require_files "$1/bin/Qt5Core.dll" "$1/bin/moc" "$1/bin/rcc" "$1/bin/qmake" "$1/lib/cmake/Qt5Core/Qt5CoreConfig.cmake" \
      "$1/include/QtCore/QString" "$1/mkspecs/win32-g++/qmake.conf" &&
    _windeps_require_imports "$1/bin/Qt5Core.dll" zlib1 libstdc++-6 libwinpthread-1
}

# Builds (or finds) every dependency; sets WINDEPS_QT, WINDEPS_SQLITE, WINDEPS_XZ and
# WINDEPS_LIBARCHIVE to their prefixes.
windeps_prepare() {
  WINDEPS_XZ=$(_windeps_package xz-utils _windeps_build_xz) || return 1
  WINDEPS_SQLITE=$(_windeps_package sqlite3 _windeps_build_sqlite) || return 1
  WINDEPS_LIBARCHIVE=$(_windeps_package libarchive _windeps_build_libarchive "$WINDEPS_XZ") || return 1
  WINDEPS_QT=$(_windeps_package qtbase-opensource-src _windeps_build_qt) || return 1
}

# The DLLs a program built against the dependencies needs beside it.
windeps_runtime_dlls() {
  local gcc
  gcc=$(dirname "$($WINDEPS_TRIPLE-gcc-posix -print-libgcc-file-name)")
  echo "$WINDEPS_QT/bin/Qt5Core.dll"
  echo "$WINDEPS_SQLITE/bin/libsqlite3-0.dll"
  ls "$WINDEPS_LIBARCHIVE"/bin/libarchive*.dll
  ls "$WINDEPS_XZ"/bin/liblzma*.dll
  echo "$WINDEPS_SYSROOT/lib/zlib1.dll"
  echo "$gcc/libstdc++-6.dll"
  echo "$gcc/libgcc_s_dw2-1.dll"
  ls "$WINDEPS_SYSROOT"/lib/libwinpthread-1.dll 2>/dev/null || \
    find "/usr/$WINDEPS_TRIPLE" -name libwinpthread-1.dll -print -quit
}
