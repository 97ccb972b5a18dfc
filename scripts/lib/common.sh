# shellcheck shell=bash
# Shared settings for the build, test and demo scripts (sourced, not run).
TOP=${TOP:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BUILD=${BUILD:-$TOP/build}
DIST=${DIST:-$TOP/dist}
JOBS=${JOBS:-$(nproc)}
mkdir -p "$BUILD" "$DIST"
# The two deliverables are built and tested independently; each track's script
# defines build_<track>, test_<track> (prints "<n> passed, <m> failed" as its last
# line, returns non-zero on failure) and demo_<track>.
# shellcheck disable=SC2034 # read by the scripts that source this file
TRACKS=(uninstaller exam_export)

# Sums the GoogleTest XML results of the test programs listed (one name a line) in
# the file $2, found as $1/<name>.xml: prints "<passed> <failed>". A program that
# left no result (crashed, hung, killed) counts as one failed case; skipped cases
# count as neither.
gtest_xml_count() {
  local results=$1 list=$2 passed=0 failed=0 name xml line t f e d s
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
  done <"$list"
  echo "$passed $failed"
}
