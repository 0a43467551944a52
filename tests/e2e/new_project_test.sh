#!/usr/bin/env bash
# End to end: `velmora-pack new` makes a project that checks clean, packs at
# once, and whose setup installs under Wine through the real wizard, driven
# from outside page by page (welcome, licence, location, start-menu folder,
# tasks, confirmation, installing, finish). Checked from Linux: the program
# file, its start-menu link, the record; then the installation is removed
# through its record and nothing of it is left. Exits non-zero when any
# check failed.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/ui_common.sh"
require_files new_project_test "$pack" "$runtime" "$drive" "$harness"

work="$windows/e2e-new-project"
rm -rf "$work"; mkdir -p "$work"
project="$work/project"
name="Velmora New E2E"
"$pack" new "$project" --name "$name" --languages en-US,de-DE > "$work/new.log" 2>&1
check "new makes the project" [ $? -eq 0 ]
"$pack" check "$project" > "$work/check.log" 2>&1; status=$?
check "check finds nothing in it" [ $status -eq 0 ]
check "check reports no finding" grep -qx '0 errors, 0 warnings' "$work/check.log"
setup="$work/new-setup.exe"
pack_or_stop new_project_test "$project" "$setup" "$work/pack.log"

prefix="$top/build/wine/prefix"
drive_c="$prefix/drive_c"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$name"
"$wine" --prepare
for folder in "$drive_c/Program Files/$name" "$drive_c/Program Files (x86)/$name"; do rm -rf "$folder"; done
rm -rf "$menu"

W=class=ccForm
title() { drive wait-control "$W" labBTitle --text "$1" --timeout "${2:-15000}" >/dev/null; }
next() { drive click "$W" btnNext >/dev/null; }
quietly() { "$@" >/dev/null; }  # quietly COMMAND...: its status, not its output

start_program pid "$setup"
check "the wizard window appears" quietly drive wait "$W" --timeout 90000
check "welcome page" title "Welcome to $name"; next
check "licence page" title "Licence Agreement"
drive click "$W" radYes >/dev/null; next
check "location page" title "Destination Folder"
screenshot new_project_location
next
check "start-menu folder page" title "Start Menu Folder"; next
check "tasks page" title "Additional Tasks"; next
check "confirmation page" title "Ready to Install"; next
check "finish page after installing" title "$name is installed" 90000
screenshot new_project_finish
next
wait_program "$pid" 60; status=$?
check "the setup exits with 0" [ $status -eq 0 ]

app=$(find "$drive_c/Program Files" "$drive_c/Program Files (x86)" -maxdepth 1 -name "$name" -type d 2>/dev/null | head -1)
check "the application folder exists" [ -n "$app" ]
check "the program file is installed" cmp -s "$app/Velmora_New_E2E.cmd" "$project/app/Velmora_New_E2E.cmd"
check "the start-menu link is made" [ -f "$menu/$name.lnk" ]
check "the record is written" [ -f "$app/unins.exe.dat" ]

if [ -n "$app" ]; then
  app_win="C:\\${app#"$drive_c/"}\\"
  app_win=${app_win//\//\\}
  "$wine" "$harness" uninstall "$app_win" > "$work/uninstall.log" 2>&1
  check "removal through the record succeeds" [ $? -eq 0 ]
  check "nothing of the application folder is left" [ ! -e "$app" ]
  check "the start-menu folder is gone" [ ! -e "$menu" ]
fi
if [ $failures -ne 0 ]; then
  echo "new_project_test: $failures check(s) failed" >&2
  exit 1
fi
echo "new_project_test: all checks passed"
