#!/usr/bin/env bash
# Runs one Windows program of the build under the project's Wine prefix.
#   wine-run.sh --init                 create the prefix (once) and start the server
#   wine-run.sh --stop                 end the prefix's wineserver and wait for it
#   wine-run.sh EXE [ARGS...]          run EXE; its output is copied to stdout
# WINEPREFIX must name the prefix (a folder inside the build tree).
# Wine's output always goes to files: background services started by wine would
# inherit a pipe and keep whoever reads it (CTest, CI) waiting forever.
set -u
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEPREFIX WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
logdir="$WINEPREFIX.logs"
mkdir -p "$logdir"

# A new prefix links the profile's Desktop, Documents, Downloads, Music, Pictures and
# Videos to the host's home folder: a test that deletes files there would delete the
# host's. Each becomes a plain folder of the prefix (what the link showed stays on
# the host, untouched).
unlink_shell_folders() {
  local profile name
  for profile in "$WINEPREFIX"/drive_c/users/*/; do
    for name in Desktop Documents Downloads Music Pictures Videos Templates; do
      if [ -L "$profile$name" ]; then
        if ! { rm -f "$profile$name" && mkdir -p "$profile$name"; }; then
          echo "wine-run: cannot replace the link $profile$name by a folder" >&2; exit 1
        fi
      fi
    done
  done
}

init_prefix() {
  # One creator at a time: CTest may start several tests at once.
  exec 9>"$logdir/init.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.ov-ready" ]; then
    wine wineboot --init >"$logdir/wineboot.log" 2>&1 </dev/null
    wineserver -w >>"$logdir/wineboot.log" 2>&1 </dev/null
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wine-run: prefix creation failed, see $logdir/wineboot.log" >&2; exit 1; }
    # Wine would update the prefix (and link the shell folders again) whenever its
    # own files are newer than this mark; "disable" keeps the prefix as made.
    echo disable >"$WINEPREFIX/.update-timestamp"
    touch "$WINEPREFIX/.ov-ready"
  fi
  unlink_shell_folders
  # A persistent server keeps later starts fast; it ends 60 s after its last
  # client unless stopped explicitly.
  wineserver -p60 >>"$logdir/wineserver.log" 2>&1 </dev/null
  flock -u 9
}

case "${1:-}" in
  --init) init_prefix; exit 0 ;;
  --stop) wineserver -k >>"$logdir/wineserver.log" 2>&1 </dev/null
          wineserver -w >>"$logdir/wineserver.log" 2>&1 </dev/null
          exit 0 ;;
  "") echo "usage: wine-run.sh --init | --stop | EXE [ARGS...]" >&2; exit 2 ;;
esac

init_prefix
out=$(mktemp "$logdir/run.XXXXXX")
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc
