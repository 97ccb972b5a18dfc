#!/usr/bin/env bash
# The dependency builds' own guarantees, shown on the real functions of
# scripts/lib/windeps.sh with a cache of their own:
#  - a builder whose middle step fails ends there: the later steps never run, the
#    package is named, and no ".complete" mark is left;
#  - a cached folder that fails its check (as one made by an older script might) is
#    built again, and a build that fails its check is not marked complete;
#  - WINDEPS_FAIL_STEP makes a named step of a real builder fail (xz-utils, after its
#    configure step), with the same outcome.
# Prints one "ok"/"FAIL" line per case and ends with "<n> passed, <m> failed".
# shellcheck disable=SC2317 # the stand-ins are called only through the functions under test
set -uo pipefail
TOP=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
BUILD=$scratch/build DIST=$scratch/dist
# shellcheck source=../lib/common.sh
. "$TOP/scripts/lib/common.sh"
WINDEPS_CACHE=$scratch/cache
# shellcheck source=../lib/windeps.sh
. "$TOP/scripts/lib/windeps.sh"
passed=0 failed=0
check() { # name, then a command that must succeed
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok   $name"; else failed=$((failed + 1)); echo "FAIL $name"; fi
}

real_functions=$(declare -f _windeps_version _windeps_fetch _windeps_run_builder)
# A stand-in package: no download, a builder of three steps that leave marks.
_windeps_version() { echo 1.0; }
_windeps_fetch() { mkdir -p "$3/src" && echo "$3/src"; }
export STEPS=$scratch/steps
_windeps_build_fake() {
  local src=$1 prefix=$2
  cd "$src" || return 1
  _windeps_step one touch "$STEPS.one"
  _windeps_step two touch "$STEPS.two"
  _windeps_step three touch "$STEPS.three"
  mkdir -p "$prefix/bin" && touch "$prefix/bin/fake.dll"
}
_windeps_check_fake() { [ -f "$1/bin/fake.dll" ] || { echo "missing fake.dll"; return 1; }; }
# (The scratch folder's variable is not called "work": the functions under test
# have a local of that name, and the stand-in runner is called inside them.)
# The builder runs in a bash process of its own, which sources windeps.sh anew:
# the stand-in runner hands it the stand-ins through a file it sources as well.
# The real runner comes back for the real package at the end.
declare -f _windeps_build_fake _windeps_check_fake >"$scratch/fake.sh"
_windeps_run_builder() {
  TOP=$TOP BUILD=$BUILD DIST=$DIST JOBS=$JOBS WINDEPS_CACHE=$WINDEPS_CACHE \
  WINDEPS_JOBS=$WINDEPS_JOBS WINDEPS_PKG=$WINDEPS_PKG \
    bash -euo pipefail -c '. "$TOP/scripts/lib/common.sh"; . "$TOP/scripts/lib/windeps.sh"; . "'"$scratch/fake.sh"'"; "$@"' \
    windeps-builder "$@"
}

rm -f "$STEPS".*
out=$(WINDEPS_FAIL_STEP=fake-pkg:two _windeps_package fake-pkg _windeps_build_fake 2>&1); rc=$?
check "a failing middle step fails the package" [ "$rc" -ne 0 ]
check "the step before it ran" [ -f "$STEPS.one" ]
check "the step after it never ran" [ ! -e "$STEPS.three" ]
check "the message names the package" grep -qF "windeps: fake-pkg failed" <<<"$out"
check "no .complete mark is left" [ ! -e "$WINDEPS_CACHE/fake-pkg-1.0/.complete" ]

rm -f "$STEPS".*
prefix=$(_windeps_package fake-pkg _windeps_build_fake 2>"$scratch/err"); rc=$?
check "without the hook the package builds" [ "$rc" -eq 0 ]
check "every step ran" [ -f "$STEPS.three" ]
check "the build is marked complete" [ -f "$prefix/.complete" ]

rm -f "$STEPS".* "$prefix/bin/fake.dll"
prefix=$(_windeps_package fake-pkg _windeps_build_fake 2>"$scratch/err"); rc=$?
check "a cached folder that fails its check is built again" [ "$rc" -eq 0 ] && [ -f "$STEPS.one" ] && [ -f "$prefix/bin/fake.dll" ]
check "and says why" grep -qF "fails its check (missing fake.dll)" "$scratch/err"

rm -f "$STEPS".*
prefix=$(_windeps_package fake-pkg _windeps_build_fake 2>"$scratch/err"); rc=$?
check "a cached folder that passes its check is not built again" [ "$rc" -eq 0 ] && [ ! -e "$STEPS.one" ]

_windeps_check_fake() { echo "always wrong"; return 1; }
declare -f _windeps_build_fake _windeps_check_fake >"$scratch/fake.sh"
rm -rf "$WINDEPS_CACHE/fake-pkg-1.0"
_windeps_package fake-pkg _windeps_build_fake >/dev/null 2>"$scratch/err"; rc=$?
check "a build that fails its check fails" [ "$rc" -ne 0 ] && grep -qF "fails its check: always wrong" "$scratch/err"
check "and is not marked complete" [ ! -e "$WINDEPS_CACHE/fake-pkg-1.0/.complete" ]

# The real builder of xz-utils (its source from apt), made to fail after configure.
eval "$real_functions"
version=$(_windeps_version xz-utils)
out=$(WINDEPS_FAIL_STEP=xz-utils:make _windeps_package xz-utils _windeps_build_xz 2>&1); rc=$?
log=$WINDEPS_CACHE/xz-utils-$version/build.log
check "xz-utils: the hooked make step fails the package" [ "$rc" -ne 0 ] && grep -qF "windeps: xz-utils failed" <<<"$out"
check "xz-utils: configure ran, make and install did not" \
  grep -qx "windeps step: configure" "$log" && grep -qF "windeps step make made to fail" "$log" && ! grep -qx "windeps step: install" "$log"
check "xz-utils: no library was installed and no mark written" \
  [ ! -e "$WINDEPS_CACHE/xz-utils-$version/.complete" ] && [ ! -e "$WINDEPS_CACHE/xz-utils-$version/bin/liblzma-5.dll" ]

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
