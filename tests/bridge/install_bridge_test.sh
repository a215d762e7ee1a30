#!/usr/bin/env bash
# The build puts the bridge in place as fmsx-dos.exe only where no program of that name (in any
# letter case) is, or where the one there is an older bridge: a player's emulator is never lost.
#   install_bridge_test.sh CMAKE INSTALL_SCRIPT
set -euo pipefail
cmake=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case NAME EXISTING-NAME EXISTING-CONTENT EXPECTED-NAME EXPECTED-CONTENT
case_() {
  local folder="$work/$1"
  mkdir -p "$folder"
  printf 'the new bridge' >"$folder/fern-bridge"
  if [ -n "$2" ]; then
    printf '%b' "$3" >"$folder/$2"
    chmod +x "$folder/$2"
  fi
  "$cmake" -DBRIDGE="$folder/fern-bridge" -P "$script" >/dev/null
  local names
  names=$(cd "$folder" && ls | grep -iv '^fern-bridge$' | tr '\n' ' ')
  if [ "$names" != "$4 " ] || [ "$(cat "$folder/$4")" != "$(printf '%b' "$5")" ]; then
    echo "FAILED: $1: found $names holding $(cat "$folder/$4" 2>/dev/null || true)"
    failures=$((failures + 1))
  fi
}

case_ "an empty folder" "" "" fmsx-dos.exe "the new bridge"
case_ "a player's DOS program" fMSX-DOS.EXE 'MZ\x90 dos' fMSX-DOS.EXE 'MZ\x90 dos'
case_ "a player's Linux program" FMSX-dos.exe '#!/bin/sh\necho fMSX 3.0' FMSX-dos.exe '#!/bin/sh\necho fMSX 3.0'
case_ "an older bridge" fmsx-DOS.exe '#!/bin/sh\necho fern-bridge 1.0' fmsx-DOS.exe "the new bridge"

echo "$((4 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
