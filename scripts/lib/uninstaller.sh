# Uninstaller track (sourced by scripts/build, scripts/test and scripts/demo after
# common.sh). The program is cross-built for 32-bit Windows and tested under Wine
# in a prefix inside the build tree.
UNINSTALLER_BUILD=${UNINSTALLER_BUILD:-$BUILD/uninstaller}
UNINSTALLER_DIST=$DIST/uninstaller

_uninstaller_prefix() { echo "$UNINSTALLER_BUILD/wineprefix"; }

# Runs cmake/wine-run.sh with the track's prefix; all output goes to the file $1.
_uninstaller_wine() {
  local out=$1; shift
  WINEPREFIX=$(_uninstaller_prefix) "$TOP/cmake/wine-run.sh" "$@" >"$out" 2>&1 </dev/null
}

build_uninstaller() {
  mkdir -p "$UNINSTALLER_BUILD"
  cmake -S "$TOP/uninstaller" -B "$UNINSTALLER_BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/i686-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release >"$UNINSTALLER_BUILD/configure.log" 2>&1 || {
    tail -n 40 "$UNINSTALLER_BUILD/configure.log" >&2; return 1; }
  cmake --build "$UNINSTALLER_BUILD" -j "$JOBS" >"$UNINSTALLER_BUILD/build.log" 2>&1 || {
    grep -E -A3 'error|Error' "$UNINSTALLER_BUILD/build.log" | head -n 60 >&2; return 1; }
  mkdir -p "$UNINSTALLER_DIST"
  # The program with both resource archives beside it, ready to be copied next to a
  # product's record.
  cp "$UNINSTALLER_BUILD/bin/Uninstall.exe" "$UNINSTALLER_BUILD/bin/OvInstallRes.zip" \
     "$UNINSTALLER_BUILD/bin/OvInstallResEn.zip" "$UNINSTALLER_DIST/"
  # The developer's previewer and the program it uses to stand in for a running one.
  local tool
  for tool in uninstall-preview stand-in-program; do
    if [ -f "$UNINSTALLER_BUILD/bin/$tool.exe" ]; then cp "$UNINSTALLER_BUILD/bin/$tool.exe" "$UNINSTALLER_DIST/"; fi
  done
}

# Sums the GoogleTest XML results of every registered test: "<passed> <failed>".
# A test program that left no result (crashed, hung, killed) counts as one failed case;
# skipped cases count as neither.
_uninstaller_count() {
  local results=$UNINSTALLER_BUILD/test-results passed=0 failed=0 name xml line t f e d s
  while read -r name; do
    [ -n "$name" ] || continue
    xml=$results/$name.xml
    line=$(grep -m1 '<testsuites ' "$xml" 2>/dev/null)
    if [ -z "$line" ]; then failed=$((failed + 1)); echo "$name: no results" >&2; continue; fi
    t=$(sed -E 's/.* tests="([0-9]+)".*/\1/' <<<"$line")
    f=$(sed -E 's/.* failures="([0-9]+)".*/\1/' <<<"$line")
    e=$(sed -E 's/.* errors="([0-9]+)".*/\1/' <<<"$line")
    d=$(sed -E 's/.* disabled="([0-9]+)".*/\1/' <<<"$line")
    s=$(grep -c 'result="skipped"' "$xml" || true)
    failed=$((failed + f + e)); passed=$((passed + t - f - e - d - s))
  done <"$UNINSTALLER_BUILD/wine-tests.txt"
  echo "$passed $failed"
}

test_uninstaller() {
  local rc=0 counts log=$UNINSTALLER_BUILD/ctest.log
  rm -rf "$UNINSTALLER_BUILD/test-results"; mkdir -p "$UNINSTALLER_BUILD/test-results"
  # One prefix, initialised once, and one persistent wineserver for the whole run.
  _uninstaller_wine "$UNINSTALLER_BUILD/wine-init.log" --init || { cat "$UNINSTALLER_BUILD/wine-init.log"; rc=1; }
  ctest --test-dir "$UNINSTALLER_BUILD" -j "$JOBS" --output-on-failure >"$log" 2>&1 </dev/null || rc=1
  # Nothing of Wine may outlive the run and hold the caller's output.
  _uninstaller_wine "$UNINSTALLER_BUILD/wine-stop.log" --stop
  cat "$log"
  counts=$(_uninstaller_count)
  set -- $counts
  [ "$2" -eq 0 ] || rc=1
  echo "$1 passed, $2 failed"
  return $rc
}

# The main job: the bundled sample product in a fresh Wine prefix of its own, the
# real Uninstall.exe from dist/ run on it (silently, or with --interactive [DIR] on a
# virtual display of its own, saving screenshots), what was there before and what is
# left after (tools/uninstall-e2e/demo.py).
demo_uninstaller() {
  local shots=() prefix=$UNINSTALLER_BUILD/demo-prefix
  if [ "${1:-}" = "--interactive" ]; then
    shots=(--interactive "${2:-$UNINSTALLER_BUILD/demo-shots}")
  fi
  echo "== Uninstall.exe: a 32-bit Windows program, run under Wine"
  ls -l "$UNINSTALLER_DIST"
  python3 "$TOP/tools/uninstall-e2e/demo.py" --top "$TOP" --bin "$UNINSTALLER_DIST" --prefix "$prefix" "${shots[@]}" \
    </dev/null
}
