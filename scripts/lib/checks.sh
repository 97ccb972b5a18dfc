# shellcheck shell=bash
# Checks over the project's own sources and scripts, run by scripts/test before the
# deliverables' tests (sourced after common.sh). Each check counts as one test.
# Prints "<n> passed, <m> failed" as its last line.

# Tracked files, one per line (from git where the tree is a clone, else from find).
_checks_files() {
  if git -C "$TOP" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$TOP" ls-files
  else
    (cd "$TOP" && find . -path ./build -prune -o -path ./dist -prune -o -path ./.git -prune -o -type f -print \
       | sed 's|^\./||')
  fi
}

# Every shell script of the project: *.sh, and files whose first line runs sh or bash.
_checks_shell_scripts() {
  local f line
  while IFS= read -r f; do
    case "$f" in
      *.sh) echo "$f"; continue ;;
    esac
    [ -f "$TOP/$f" ] || continue
    IFS= read -r line <"$TOP/$f" 2>/dev/null || continue
    case "$line" in
      '#!'*/sh|'#!'*/bash|'#!'*'env bash'|'#!'*'env sh') echo "$f" ;;
    esac
  done < <(_checks_files)
}

_checks_cxx_files() {
  _checks_files | grep -E '\.(c|cc|cpp|cxx|h|hpp)$'
}

test_checks() {
  local passed=0 failed=0 out=$BUILD/checks scripts files
  mkdir -p "$out"
  mapfile -t scripts < <(_checks_shell_scripts)
  if (cd "$TOP" && shellcheck -x "${scripts[@]}") >"$out/shellcheck.log" 2>&1; then
    passed=$((passed + 1)); echo "shellcheck: ${#scripts[@]} scripts clean"
  else
    failed=$((failed + 1)); echo "shellcheck: findings in the project's scripts:"; cat "$out/shellcheck.log"
  fi

  mapfile -t files < <(_checks_cxx_files)
  if (cd "$TOP" && clang-format --dry-run --Werror "${files[@]}") >"$out/clang-format.log" 2>&1; then
    passed=$((passed + 1)); echo "clang-format: ${#files[@]} C++ files formatted"
  else
    failed=$((failed + 1))
    echo "clang-format: files not formatted (run clang-format -i on them):"
    grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning)' "$out/clang-format.log" | cut -d: -f1 | sort -u
  fi

  # The scripts' own tests: each ends with "<n> passed, <m> failed"; one that ends
  # otherwise counts as one failure.
  local test name line rc p f
  for test in "$TOP"/scripts/tests/*_test.sh; do
    name=$(basename "$test" .sh)
    rc=0; "$test" >"$out/$name.log" 2>&1 </dev/null || rc=$?
    line=$(tail -n 1 "$out/$name.log")
    if [[ $line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
      p=${BASH_REMATCH[1]} f=${BASH_REMATCH[2]}
    else
      p=0 f=1
    fi
    [ "$rc" -eq 0 ] || [ "$f" -gt 0 ] || f=1
    passed=$((passed + p)); failed=$((failed + f))
    if [ "$f" -eq 0 ]; then echo "$name: $line"; else echo "$name failed:"; cat "$out/$name.log"; fi
  done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
