#!/usr/bin/env bash
# Runs one Windows program of the build under Wine on a virtual display of its own
# (Xvfb picks a free display number), for tests that create windows. The prefix
# (WINEPREFIX) must be one that only such runs use: Wine binds a prefix's desktop to
# the display of the first program that started it.
#   wine-run-on-display.sh EXE [ARGS...]
set -u
: "${WINEPREFIX:?WINEPREFIX must be set}"
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$state/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$state/display" ]; then
  echo "wine-run-on-display: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null; rm -rf "$state"; exit 1
fi
DISPLAY=:$(cat "$state/display")
export DISPLAY
"$here/wine-run.sh" "$@"
rc=$?
"$here/wine-run.sh" --stop
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$state"
exit $rc
