# shellcheck shell=bash
# Export-library track (sourced by scripts/build, scripts/test and scripts/demo after
# common.sh). Built natively with Qt 5 Core for fast tests, and as the 32-bit Windows
# DLL it ships as, with its dependencies cross-built from Debian's sources
# (scripts/lib/windeps.sh); the Windows tests run under Wine. The tests load the
# library by name and call only its C exports.
EXAM_BUILD=$BUILD/exam_export
EXAM_WIN_BUILD=$BUILD/exam_export-windows
EXAM_WIN_DIST=$DIST/windows
. "$TOP/scripts/lib/windeps.sh"

build_exam_export() {
  cmake -S "$TOP/exam_export" -B "$EXAM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_WARNINGS_AS_ERRORS=ON \
        >"$BUILD/exam_export-configure.log" 2>&1 || {
    tail -n 40 "$BUILD/exam_export-configure.log" >&2; return 1; }
  cmake --build "$EXAM_BUILD" -j "$JOBS" >"$BUILD/exam_export-build.log" 2>&1 || {
    grep -E 'error|Error' "$BUILD/exam_export-build.log" | sed -n '1,40p' >&2
    tail -n 20 "$BUILD/exam_export-build.log" >&2; return 1; }
  cp "$EXAM_BUILD/libQTXExportExamData.so" "$DIST/"
  cp "$EXAM_BUILD/kdb-tool/kdb-tool" "$DIST/"
  cp "$EXAM_BUILD/exam-host/exam-host" "$DIST/"
  _exam_export_build_windows
}

_exam_export_build_windows() {
  windeps_prepare || return 1
  local dlls
  dlls=$(windeps_runtime_dlls | paste -sd ';') || return 1
  cmake -S "$TOP/exam_export" -B "$EXAM_WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOV_WARNINGS_AS_ERRORS=ON \
        -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/i686-w64-mingw32.cmake" \
        -DOV_FIND_ROOTS="$WINDEPS_QT;$WINDEPS_SQLITE;$WINDEPS_LIBARCHIVE;$WINDEPS_XZ" \
        -DQTX_RUNTIME_DLLS="$dlls" >"$BUILD/exam_export-windows-configure.log" 2>&1 || {
    tail -n 40 "$BUILD/exam_export-windows-configure.log" >&2; return 1; }
  cmake --build "$EXAM_WIN_BUILD" -j "$JOBS" >"$BUILD/exam_export-windows-build.log" 2>&1 || {
    grep -E -A3 'error|Error' "$BUILD/exam_export-windows-build.log" | sed -n '1,60p' >&2
    tail -n 20 "$BUILD/exam_export-windows-build.log" >&2; return 1; }
  rm -rf "$EXAM_WIN_DIST"; mkdir -p "$EXAM_WIN_DIST"
  cp "$EXAM_WIN_BUILD/bin/QTXExportExamData.dll" "$EXAM_WIN_BUILD/bin/exam-host.exe" "$EXAM_WIN_DIST/"
  local dll
  while IFS= read -r dll; do cp "$dll" "$EXAM_WIN_DIST/"; done < <(windeps_runtime_dlls)
  # What ships carries no debugging sections (the C++ runtime brings 20 MB of them).
  "$WINDEPS_TRIPLE-strip" --strip-debug "$EXAM_WIN_DIST"/*.dll "$EXAM_WIN_DIST/exam-host.exe"
}

# Runs cmake/wine-run.sh with the Windows build's prefix; all output goes to the file $1.
_exam_export_wine() {
  local out=$1; shift
  WINEPREFIX=$EXAM_WIN_BUILD/wineprefix "$TOP/cmake/wine-run.sh" "$@" >"$out" 2>&1 </dev/null
}

# Native: every GoogleTest case is one ctest test, so a case that crashes costs only
# itself. Windows: one Wine process per test program, results summed from its XML.
# Then both hosts over the same projects must print the same bytes.
test_exam_export() {
  local rc=0 log=$BUILD/exam_export-ctest.log line total failed passed
  ctest --test-dir "$EXAM_BUILD" -j "$JOBS" --output-on-failure --timeout 600 >"$log" 2>&1 || rc=1
  cat "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    rc=1; passed=0; failed=1
  else
    total=${line##*out of }
    failed=${line#*tests passed, }; failed=${failed%% test*}
    passed=$((total - failed))
  fi
  echo "native: $passed passed, $failed failed"

  local wlog=$EXAM_WIN_BUILD/ctest.log p f
  rm -rf "$EXAM_WIN_BUILD/test-results"; mkdir -p "$EXAM_WIN_BUILD/test-results"
  _exam_export_wine "$EXAM_WIN_BUILD/wine-init.log" --init || { cat "$EXAM_WIN_BUILD/wine-init.log"; rc=1; }
  ctest --test-dir "$EXAM_WIN_BUILD" -j "$JOBS" --output-on-failure >"$wlog" 2>&1 </dev/null || rc=1
  cat "$wlog"
  read -r p f < <(gtest_xml_count "$EXAM_WIN_BUILD/test-results" "$EXAM_WIN_BUILD/wine-tests.txt")
  echo "windows: $p passed, $f failed"
  passed=$((passed + p)); failed=$((failed + f))

  read -r p f < <(_exam_export_compare_hosts)
  echo "native and windows hosts: $p passed, $f failed"
  passed=$((passed + p)); failed=$((failed + f))
  # Nothing of Wine may outlive the run and hold the caller's output.
  _exam_export_wine "$EXAM_WIN_BUILD/wine-stop.log" --stop

  [ "$failed" -eq 0 ] || rc=1
  echo "$passed passed, $failed failed"
  return $rc
}

# exam-host and exam-host.exe over the same projects: the sample, a generated one of
# several hundred elements, and the sample with names in code page 1252's letters
# (under that code page) and in Chinese and the letters GBK holds (under 936, the
# Chinese ANSI code page). "--json" must give the same bytes (UTF-8 from both) and the
# same exit code. Prints "<passed> <failed>"; differences go to stderr.
_exam_export_compare_hosts() {
  local work=$EXAM_WIN_BUILD/host-compare passed=0 failed=0 run name locale nrc wrc
  rm -rf "$work"; mkdir -p "$work"
  "$DIST/kdb-tool" build "$TOP/samples/exam/sample-project.json" "$work/sample.7z" >"$work/kdb.log" 2>&1
  python3 "$TOP/exam_export/tests/generate-project.py" "$TOP/samples/exam/sample-project.json" 60 \
      >"$work/generated.json" 2>>"$work/kdb.log"
  "$DIST/kdb-tool" build "$work/generated.json" "$work/generated.zip" >>"$work/kdb.log" 2>&1
  for name in western chinese; do
    python3 "$TOP/exam_export/tests/localize-project.py" "$TOP/samples/exam/sample-project.json" "$name" \
        >"$work/$name.json" 2>>"$work/kdb.log"
    "$DIST/kdb-tool" build "$work/$name.json" "$work/$name.zip" >>"$work/kdb.log" 2>&1
  done
  # Both hosts are given the same relative path, from the same folder, so that even the
  # echo of load's argument is the same. The Wine side's locale sets its ANSI code page.
  for run in sample.7z:C.UTF-8 generated.zip:C.UTF-8 western.zip:C.UTF-8 chinese.zip:zh_CN.UTF-8; do
    name=${run%%:*} locale=${run#*:}
    nrc=0; (cd "$work" && LC_ALL=C.UTF-8 "$DIST/exam-host" --json "$name") >"$work/$name.native" 2>&1 </dev/null || nrc=$?
    wrc=0; (cd "$work" && LANG=$locale LC_ALL=$locale LOCPATH=$EXAM_WIN_BUILD/locales \
              _exam_export_wine "$work/$name.windows" "$EXAM_WIN_DIST/exam-host.exe" --json "$name") || wrc=$?
    if [ "$nrc" -eq 0 ] && [ "$wrc" -eq "$nrc" ] && cmp -s "$work/$name.native" "$work/$name.windows" \
       && [ "$(wc -l <"$work/$name.native")" -gt 10 ]; then
      passed=$((passed + 1))
      echo "same --json output from both hosts for $name under $locale ($(wc -c <"$work/$name.native") bytes)" >&2
    else
      failed=$((failed + 1))
      echo "hosts differ for $name under $locale: exit codes $nrc and $wrc" >&2
      cmp "$work/$name.native" "$work/$name.windows" >&2 || true
    fi
  done
  echo "$passed $failed"
}

# The main job: the bundled sample project, built from its description, read
# through the exports by the host program.
demo_exam_export() {
  local sample=$EXAM_BUILD/sample/sample-project.7z
  mkdir -p "$EXAM_BUILD/sample"
  rm -f "$sample"
  "$DIST/kdb-tool" build "$TOP/samples/exam/sample-project.json" "$sample"
  echo "== exam-host $sample"
  "$DIST/exam-host" "$sample"
  # The same through the Windows DLL, under Wine: the host's output is the same.
  local out=$EXAM_WIN_BUILD/demo-host.out rc=0
  (cd "$EXAM_BUILD/sample" && "$DIST/exam-host" --json sample-project.7z) >"$EXAM_BUILD/sample/native.json"
  (cd "$EXAM_BUILD/sample" && _exam_export_wine "$out" "$EXAM_WIN_DIST/exam-host.exe" --json sample-project.7z) || rc=$?
  echo
  echo "== dist/windows/exam-host.exe --json (QTXExportExamData.dll under Wine): exit code $rc"
  if cmp -s "$out" "$EXAM_BUILD/sample/native.json"; then
    echo "the same $(wc -l <"$out") lines, byte for byte, as dist/exam-host --json"
  else
    echo "differs from dist/exam-host --json:"; diff "$EXAM_BUILD/sample/native.json" "$out" | sed -n '1,20p'
  fi
  _exam_export_wine "$EXAM_WIN_BUILD/wine-stop.log" --stop
}
