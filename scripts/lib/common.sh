# Shared settings for the build, test and demo scripts (sourced, not run).
TOP=${TOP:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BUILD=${BUILD:-$TOP/build}
DIST=${DIST:-$TOP/dist}
JOBS=${JOBS:-$(nproc)}
mkdir -p "$BUILD" "$DIST"
# The two deliverables are built and tested independently; each track's script
# defines build_<track>, test_<track> (prints "<n> passed, <m> failed" as its last
# line, returns non-zero on failure) and demo_<track>.
TRACKS=(uninstaller exam_export)
