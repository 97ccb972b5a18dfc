# shellcheck shell=bash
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
        -DCMAKE_BUILD_TYPE=Release -DOV_WARNINGS_AS_ERRORS=ON >"$UNINSTALLER_BUILD/configure.log" 2>&1 || {
    tail -n 40 "$UNINSTALLER_BUILD/configure.log" >&2; return 1; }
  cmake --build "$UNINSTALLER_BUILD" -j "$JOBS" >"$UNINSTALLER_BUILD/build.log" 2>&1 || {
    grep -E -A3 'error|Error' "$UNINSTALLER_BUILD/build.log" | sed -n '1,60p' >&2; return 1; }
  mkdir -p "$UNINSTALLER_DIST"
  cp "$UNINSTALLER_BUILD/bin/Uninstall.exe" "$UNINSTALLER_DIST/"
  # The resource archives (skins, pictures, strings) lie beside the program.
  cp "$UNINSTALLER_BUILD/bin/OvInstallRes.zip" "$UNINSTALLER_BUILD/bin/OvInstallResEn.zip" "$UNINSTALLER_DIST/"
  # The developer's previewer and the program it uses to stand in for a running one.
  local tool
  for tool in uninstall-preview stand-in-program; do
    if [ -f "$UNINSTALLER_BUILD/bin/$tool.exe" ]; then cp "$UNINSTALLER_BUILD/bin/$tool.exe" "$UNINSTALLER_DIST/"; fi
  done
}

test_uninstaller() {
  local rc=0 passed failed log=$UNINSTALLER_BUILD/ctest.log
  rm -rf "$UNINSTALLER_BUILD/test-results"; mkdir -p "$UNINSTALLER_BUILD/test-results"
  # One prefix, initialised once, and one persistent wineserver for the whole run.
  _uninstaller_wine "$UNINSTALLER_BUILD/wine-init.log" --init || { cat "$UNINSTALLER_BUILD/wine-init.log"; rc=1; }
  ctest --test-dir "$UNINSTALLER_BUILD" -j "$JOBS" --output-on-failure >"$log" 2>&1 </dev/null || rc=1
  # Nothing of Wine may outlive the run and hold the caller's output.
  _uninstaller_wine "$UNINSTALLER_BUILD/wine-stop.log" --stop
  cat "$log"
  read -r passed failed < <(gtest_xml_count "$UNINSTALLER_BUILD/test-results" "$UNINSTALLER_BUILD/wine-tests.txt")
  [ "$failed" -eq 0 ] || rc=1
  echo "$passed passed, $failed failed"
  return $rc
}

# The sample products of samples/uninstaller, laid down in the prefix as an installer
# would leave them. Every file created or replaced is listed, so that the clean-up
# takes away exactly what came.
UNINSTALLER_SAMPLES=$TOP/samples/uninstaller

# C:\a\b -> <prefix>/drive_c/a/b
_uninstaller_unix_path() {
  local path=${1#[Cc]:\\}
  echo "$(_uninstaller_prefix)/drive_c/${path//\\//}"
}

# The Windows name (Z:\...) of a host path.
_uninstaller_z_path() {
  local path=$1
  echo "Z:${path//\//\\}"
}

# Copies $1 to $2, remembering what it created (files, folders) or replaced.
_uninstaller_demo_place() {
  local from=$1 to=$2 state=$UNINSTALLER_BUILD/demo-samples folder missing=()
  folder=$(dirname "$to")
  while [ ! -d "$folder" ]; do missing=("$folder" "${missing[@]}"); folder=$(dirname "$folder"); done
  for folder in "${missing[@]}"; do mkdir "$folder" && echo "$folder" >>"$state/folders" || return 1; done
  if [ -e "$to" ]; then
    if ! grep -qxF "$to" "$state/files" 2>/dev/null; then
      mkdir -p "$state/backup$(dirname "$to")"
      cp -p "$to" "$state/backup$to" && echo "$to" >>"$state/replaced" || return 1
    fi
  else
    echo "$to" >>"$state/files"
  fi
  cp "$from" "$to"
}

_uninstaller_demo_lay_down() {
  local state=$UNINSTALLER_BUILD/demo-samples rel target name line
  rm -rf "$state"; mkdir -p "$state"; : >"$state/files"; : >"$state/folders"; : >"$state/replaced"
  while IFS= read -r -d '' rel; do
    rel=${rel#"$UNINSTALLER_SAMPLES/drive_c/"}
    target=$(_uninstaller_prefix)/drive_c/$rel
    _uninstaller_demo_place "$UNINSTALLER_SAMPLES/drive_c/$rel" "$target" || return 1
    name=$(basename "$rel")
    # The uninstaller lies beside its product's record, named after the product key.
    case "$name" in
      SharedComponents.isu) ;;
      *.isu|*.xml) _uninstaller_demo_place "$UNINSTALLER_DIST/uninstall-preview.exe" \
                     "$(dirname "$target")/${name%.*}.exe" || return 1 ;;
    esac
  done < <(find "$UNINSTALLER_SAMPLES/drive_c" -type f -print0 | sort -z)
  while IFS= read -r line; do
    line=${line%$'\r'}
    [ -n "$line" ] || continue
    _uninstaller_demo_place "$UNINSTALLER_DIST/stand-in-program.exe" "$(_uninstaller_unix_path "$line")" || return 1
  done <"$UNINSTALLER_SAMPLES/programs.txt"
  _uninstaller_wine "$state/regedit.out" 'C:\windows\syswow64\regedit.exe' /S \
    "$(_uninstaller_z_path "$UNINSTALLER_SAMPLES/products.reg")"
}

# What --lay-down created outside the samples' own files: the Brelmont folders and
# registry keys of the prefix (nothing else there is Brelmont's).
_uninstaller_demo_remove_stand_ins() {
  local drive
  drive=$(_uninstaller_prefix)/drive_c
  rm -rf "$drive/Program Files/Brelmont" "$drive/users/Public/Desktop/Brelmont "*.lnk
  find "$drive/Program Files (x86)/Brelmont" -type f -size 0 -delete 2>/dev/null || true
  find "$drive/Program Files (x86)/Brelmont" -depth -mindepth 1 -type d -empty -delete 2>/dev/null || true
  _uninstaller_wine "$UNINSTALLER_BUILD/demo-samples/regedit-stand-ins.out" 'C:\windows\syswow64\regedit.exe' /S \
    "$(_uninstaller_z_path "$UNINSTALLER_SAMPLES/remove-stand-ins.reg")" || true
}

_uninstaller_demo_clean_up() {
  local state=$UNINSTALLER_BUILD/demo-samples path rc=0
  _uninstaller_wine "$state/regedit.out" 'C:\windows\syswow64\regedit.exe' /S \
    "$(_uninstaller_z_path "$UNINSTALLER_SAMPLES/remove-products.reg")" || rc=1
  while IFS= read -r path; do rm -f "$path" || rc=1; done <"$state/files"
  while IFS= read -r path; do cp -p "$state/backup$path" "$path" || rc=1; done <"$state/replaced"
  # Folders the demo's removal took away already are fine.
  while IFS= read -r path; do [ ! -d "$path" ] || rmdir "$path" 2>/dev/null || rc=1; done < <(tac "$state/folders")
  return $rc
}

# Runs the previewer copied under a product's key (a Windows path) with more
# arguments; its report goes to the file $1.
_uninstaller_demo_preview() {
  local out=$1 rc=0; shift
  _uninstaller_wine "$out" "$@" || rc=$?
  tr -d '\r' <"$out"
  echo "(exit code $rc)"
}

demo_uninstaller() {
  local shots=() prefix=$UNINSTALLER_BUILD/demo-prefix
  if [ "${1:-}" = "--interactive" ]; then
    shots=(--interactive "${2:-$UNINSTALLER_BUILD/demo-shots}")
  fi
  echo "== Uninstall.exe: a 32-bit Windows program, run under Wine"
  ls -l "$UNINSTALLER_DIST"
  local rc=0
  python3 "$TOP/tools/uninstall-e2e/demo.py" --top "$TOP" --bin "$UNINSTALLER_DIST" --prefix "$prefix" "${shots[@]}" \
    </dev/null || rc=1
  echo
  _uninstaller_demo_developer_view || rc=1
  return $rc
}

# The developer's view of the same samples in the build's prefix: what the
# uninstall-preview tool finds and asks, the in-use question, and its own silent
# removal of the two other products; everything is removed again afterwards.
_uninstaller_demo_developer_view() {
  local out=$UNINSTALLER_BUILD/demo.out prefix rc logfile
  prefix=$(_uninstaller_prefix)
  _uninstaller_wine "$out" --init || { cat "$out"; return 1; }
  if [ ! -f "$UNINSTALLER_DIST/uninstall-preview.exe" ]; then
    echo "uninstall-preview.exe was not built: no sample products shown"
    _uninstaller_wine "$UNINSTALLER_BUILD/wine-stop.log" --stop
    return 0
  fi
  local cost='C:\Program Files (x86)\Brelmont\Cost 2026' steel='C:\Program Files (x86)\Brelmont\Steel 2026'
  local state=$UNINSTALLER_BUILD/demo-samples
  echo
  echo "== Sample products from samples/uninstaller, laid down in the prefix as an installer leaves them"
  rc=0; _uninstaller_demo_lay_down || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "laying down the samples failed"; cat "$state/regedit.out" 2>/dev/null
    _uninstaller_demo_clean_up || true
    _uninstaller_wine "$UNINSTALLER_BUILD/wine-stop.log" --stop
    return 1
  fi
  echo "registry: products.reg imported with the 32-bit regedit (HKLM\\Software\\...\\Uninstall\\BrelmontCost2026, ...\\BrelmontSteel2026)"
  echo "files:"
  sed -e "s|^$prefix/drive_c/|  C:\\\\|" -e 's|/|\\|g' "$state/files"
  echo "Each product's uninstaller is uninstall-preview.exe copied beside its record under the product key:"
  echo "it builds the uninstaller's model from its own file name, the registry and the records."

  echo
  echo "== BrelmontCost2026 (INI record): product, records and component tree; confirmation answered yes"
  _uninstaller_demo_preview "$UNINSTALLER_BUILD/demo-cost.out" "$cost\\BrelmontCost2026.exe"
  echo
  echo "== BrelmontSteel2026 (XML record, \"IsInter\"=1)"
  _uninstaller_demo_preview "$UNINSTALLER_BUILD/demo-steel.out" "$steel\\BrelmontSteel2026.exe"

  # A component's program in use: the stand-in runs as CostEstimate.exe until a stop file appears.
  local stop=$UNINSTALLER_BUILD/demo-program.stop program
  rm -f "$stop"
  _uninstaller_wine "$UNINSTALLER_BUILD/demo-program.out" "$cost\\CostEstimate.exe" "$(_uninstaller_z_path "$stop")" 30000 &
  program=$!
  sleep 3
  echo
  echo "== BrelmontCost2026 while CostEstimate.exe (Estimating) runs: confirmation only"
  rc=0; _uninstaller_wine "$UNINSTALLER_BUILD/demo-inuse.out" "$cost\\BrelmontCost2026.exe" || rc=$?
  sed -n '/^Confirmation/,$p' "$UNINSTALLER_BUILD/demo-inuse.out" | tr -d '\r'
  echo "(exit code $rc)"
  echo
  echo "== The same, silent (/SILENT): no question; the model logs the program and ends the process with 0"
  rc=0; _uninstaller_wine "$UNINSTALLER_BUILD/demo-inuse.out" "$cost\\BrelmontCost2026.exe" /SILENT || rc=$?
  sed -n '/^Confirmation/,$p' "$UNINSTALLER_BUILD/demo-inuse.out" | tr -d '\r'
  echo "(exit code $rc)"
  # The newest diagnostic log (sort and tail read their whole input).
  logfile=$(find "$prefix/drive_c/users" -path '*/Temp/Uninstall*.log' -printf '%T@ %p\n' 2>/dev/null \
              | sort -n | tail -n 1 | cut -d' ' -f2-)
  if [ -n "$logfile" ]; then
    echo "diagnostic log, last line: $(tail -n 1 "$logfile" | iconv -f GBK -t UTF-8 | tr -d '\r')"
  fi
  touch "$stop"
  wait "$program" || true
  rm -f "$stop"

  # The real removal, silent: first the files, folders and registry entries the
  # records name are laid down as empty stand-ins, then the run takes them away.
  echo
  echo "== BrelmontCost2026 /SILENT --lay-down --remove: the real uninstall run (shared components too)"
  echo "   (each product's folder stays: its uninstaller lies there, and a silent run keeps its executable)"
  _uninstaller_demo_preview "$UNINSTALLER_BUILD/demo-remove-cost.out" "$cost\\BrelmontCost2026.exe" /SILENT --lay-down --remove
  echo
  echo "== BrelmontSteel2026 /SILENT --lay-down --remove"
  _uninstaller_demo_preview "$UNINSTALLER_BUILD/demo-remove-steel.out" "$steel\\BrelmontSteel2026.exe" /SILENT --lay-down --remove
  # Stand-ins the run kept (retained or shared files) go with the demo's clean-up.
  _uninstaller_demo_remove_stand_ins

  echo
  rc=0; _uninstaller_demo_clean_up || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "== Cleaned up: the two Uninstall keys and every sample file and folder are gone from the prefix"
  else
    echo "== Clean-up of the samples was incomplete (see $state)"
  fi
  _uninstaller_wine "$UNINSTALLER_BUILD/wine-stop.log" --stop
  return $rc
}

