#!/usr/bin/env bash
# A prefix that cmake/wine-run.sh makes holds plain folders where Wine links the
# profile's Desktop, Documents, Downloads, Music, Pictures and Videos to the host's
# home: a file a test deletes there must never be a host file. Run with a home
# folder of its own, whose Desktop and Documents hold a file each.
# Prints one "ok"/"FAIL" line per case and ends with "<n> passed, <m> failed".
set -uo pipefail
TOP=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
export HOME=$scratch/home WINEPREFIX=$scratch/prefix
stop() { "$TOP/cmake/wine-run.sh" --stop >/dev/null 2>&1; rm -rf "$scratch"; }
trap stop EXIT
mkdir -p "$HOME/Desktop" "$HOME/Documents"
echo host >"$HOME/Desktop/host-file.txt"
echo host >"$HOME/Documents/host-file.txt"
passed=0 failed=0
check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok   $name"; else failed=$((failed + 1)); echo "FAIL $name"; fi
}

"$TOP/cmake/wine-run.sh" --init >"$scratch/init.log" 2>&1 </dev/null
check "the prefix is made" [ -f "$WINEPREFIX/system.reg" ]
links=$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -type l -printf '%P\n')
check "no profile folder is a link (found: ${links:-none})" [ -z "$links" ]
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public -print -quit)
for name in Desktop Documents Downloads Music Pictures Videos; do
  check "$name is a plain folder of the prefix" [ -d "$profile/$name" ] && [ ! -L "$profile/$name" ]
done
check "the host's files are not in the prefix" [ ! -e "$profile/Desktop/host-file.txt" ]
check "the host's files are still there" [ -f "$HOME/Desktop/host-file.txt" ] && [ -f "$HOME/Documents/host-file.txt" ]
check "Wine will not update the prefix (and link again) on its own" grep -qx disable "$WINEPREFIX/.update-timestamp"

# A program's Desktop is the prefix's folder: what it deletes there is the prefix's.
echo prefix >"$profile/Desktop/prefix-file.txt"
# (No quotes: the profile's path has no spaces, and cmd would keep them in the name.)
"$TOP/cmake/wine-run.sh" cmd /c 'del %USERPROFILE%\Desktop\prefix-file.txt & del %USERPROFILE%\Desktop\host-file.txt' \
    >"$scratch/del.log" 2>&1 </dev/null
check "a deletion on the Desktop reaches the prefix's file" [ ! -e "$profile/Desktop/prefix-file.txt" ]
check "and never the host's" [ -f "$HOME/Desktop/host-file.txt" ]

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
