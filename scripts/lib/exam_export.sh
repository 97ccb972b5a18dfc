# Export-library track (sourced by scripts/build, scripts/test and scripts/demo after
# common.sh). Built natively with Qt 5 Core; the tests load the library by name and
# call only its C exports.
EXAM_BUILD=$BUILD/exam_export

build_exam_export() {
  cmake -S "$TOP/exam_export" -B "$EXAM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        >"$BUILD/exam_export-configure.log" 2>&1 || {
    tail -n 40 "$BUILD/exam_export-configure.log" >&2; return 1; }
  cmake --build "$EXAM_BUILD" -j "$JOBS" >"$BUILD/exam_export-build.log" 2>&1 || {
    grep -E 'error|Error' "$BUILD/exam_export-build.log" | head -n 40 >&2
    tail -n 20 "$BUILD/exam_export-build.log" >&2; return 1; }
  cp "$EXAM_BUILD/libQTXExportExamData.so" "$DIST/"
  cp "$EXAM_BUILD/kdb-tool/kdb-tool" "$DIST/"
  cp "$EXAM_BUILD/exam-host/exam-host" "$DIST/"
}

# Every GoogleTest case is one ctest test, so a case that crashes costs only itself.
test_exam_export() {
  local rc=0 log=$BUILD/exam_export-ctest.log line total failed
  ctest --test-dir "$EXAM_BUILD" -j "$JOBS" --output-on-failure --timeout 600 >"$log" 2>&1 || rc=1
  cat "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "0 passed, 1 failed"
    return 1
  fi
  total=${line##*out of }
  failed=${line#*tests passed, }; failed=${failed%% test*}
  [ "$failed" -eq 0 ] || rc=1
  echo "$((total - failed)) passed, $failed failed"
  return $rc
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
}
