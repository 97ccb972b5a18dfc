# Uninstaller track (sourced by scripts/build, scripts/test and scripts/demo after
# common.sh). The program is cross-built for 32-bit Windows and tested under Wine.
UNINSTALLER_BUILD=$BUILD/uninstaller
UNINSTALLER_DIST=$DIST/uninstaller
export WINEPREFIX_UNINSTALLER=$UNINSTALLER_BUILD/wineprefix

build_uninstaller() {
  cmake -S "$TOP/uninstaller" -B "$UNINSTALLER_BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/i686-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release >"$BUILD/uninstaller-configure.log" 2>&1 || {
    tail -n 40 "$BUILD/uninstaller-configure.log" >&2; return 1; }
  cmake --build "$UNINSTALLER_BUILD" -j "$JOBS" >"$BUILD/uninstaller-build.log" 2>&1 || {
    grep -E 'error|Error' "$BUILD/uninstaller-build.log" | head -n 40 >&2
    tail -n 20 "$BUILD/uninstaller-build.log" >&2; return 1; }
  mkdir -p "$UNINSTALLER_DIST"
  cp "$UNINSTALLER_BUILD/bin/Uninstall.exe" "$UNINSTALLER_DIST/"
}

# Runs a program under the project's prefix; output goes to the named file.
_uninstaller_wine() {
  local out=$1; shift
  WINEPREFIX=$WINEPREFIX_UNINSTALLER "$TOP/cmake/wine-run.sh" "$@" >"$out" 2>&1
}

# Sums the GoogleTest XML results: "<passed> <failed>". An executable that left no
# result (crashed, hung, killed) counts as one failed case.
_uninstaller_count() {
  local results=$UNINSTALLER_BUILD/test-results passed=0 failed=0 name xml line t f e d
  while read -r name; do
    [ -n "$name" ] || continue
    xml=$results/$name.xml
    line=$(grep -m1 '<testsuites ' "$xml" 2>/dev/null)
    if [ -z "$line" ]; then failed=$((failed + 1)); echo "$name: no results" >&2; continue; fi
    t=$(sed -E 's/.* tests="([0-9]+)".*/\1/' <<<"$line")
    f=$(sed -E 's/.* failures="([0-9]+)".*/\1/' <<<"$line")
    e=$(sed -E 's/.* errors="([0-9]+)".*/\1/' <<<"$line")
    d=$(sed -E 's/.* disabled="([0-9]+)".*/\1/' <<<"$line")
    failed=$((failed + f + e)); passed=$((passed + t - f - e - d))
  done <"$UNINSTALLER_BUILD/wine-tests.txt"
  echo "$passed $failed"
}

test_uninstaller() {
  local rc=0 counts
  rm -rf "$UNINSTALLER_BUILD/test-results"; mkdir -p "$UNINSTALLER_BUILD/test-results"
  # One prefix, initialised once, and one persistent wineserver for the whole run.
  WINEPREFIX=$WINEPREFIX_UNINSTALLER "$TOP/cmake/wine-run.sh" --init \
      >"$BUILD/uninstaller-wine-init.log" 2>&1 || { cat "$BUILD/uninstaller-wine-init.log"; rc=1; }
  ctest --test-dir "$UNINSTALLER_BUILD" -j "$JOBS" --output-on-failure \
      >"$BUILD/uninstaller-ctest.log" 2>&1 || rc=1
  WINEPREFIX=$WINEPREFIX_UNINSTALLER "$TOP/cmake/wine-run.sh" --stop >/dev/null 2>&1
  cat "$BUILD/uninstaller-ctest.log"
  counts=$(_uninstaller_count)
  set -- $counts
  [ "$2" -eq 0 ] || rc=1
  echo "$1 passed, $2 failed"
  return $rc
}

demo_uninstaller() {
  local out=$BUILD/uninstaller-demo.out
  echo "== Uninstall.exe (32-bit Windows program, run under Wine)"
  ls -l "$UNINSTALLER_DIST/Uninstall.exe"
  WINEPREFIX=$WINEPREFIX_UNINSTALLER "$TOP/cmake/wine-run.sh" --init >"$out" 2>&1 || { cat "$out"; return 1; }
  local rc=0
  _uninstaller_wine "$out" "$UNINSTALLER_DIST/Uninstall.exe" || rc=$?
  echo "exit code: $rc"
  WINEPREFIX=$WINEPREFIX_UNINSTALLER "$TOP/cmake/wine-run.sh" --stop >/dev/null 2>&1
}
