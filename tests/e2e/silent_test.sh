#!/usr/bin/env bash
# End to end, the setup's command line under Wine: the packed
# tests/e2e/silent_project (the test service as svc.exe) run as deployment
# tools run it, the real runtime alone for every /S row (no driver, no
# harness), checked from Linux. A table of command lines, each row from a
# clean prefix: what is installed (files with their digests, links,
# registry value, service, associations, installed-programs entry), the
# exit code and the last line of the /LOG= file. While a /S row runs, no
# window appears on the display (asked of the X server every 50 ms). Then
# an upgrade (two installs into one folder leave one set of everything), a
# folder that cannot be made (exit 1), a forced restart under /NORESTART
# (exit 3010), and the bad command lines (exit 4, nothing made); without
# /S the same arguments pre-fill the wizard's pages. Last, one row made twice, by /S and through the wizard
# driven from outside, gives the same installation byte for byte and key
# for key. Exits non-zero when any check failed.
# Usage: silent_test.sh [ROW...]   (default: every row)
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/ui_common.sh"
service_exe="$windows/tests/test_service/velmora-test-service.exe"
require_files silent_test "$pack" "$runtime" "$service_exe"
"$wine" --prepare
keep_prefix_awake

work="$windows/e2e-silent"
rm -rf "$work"; mkdir -p "$work"
project="$work/project"
cp -r "$top/tests/e2e/silent_project" "$project"
cp "$service_exe" "$project/files/svc.exe"
printf 'MZ stand-in for the project uninstaller\r\n' > "$project/unins.exe"
setup="$work/silent-setup.exe"
pack_or_stop silent_test "$project" "$setup" "$work/pack.log"

prefix="$top/build/wine/prefix"
drive_c="$prefix/drive_c"
app_win='C:\Program Files (x86)\Velmora Silent\'
app="$drive_c/Program Files (x86)/Velmora Silent"
common_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
service=VelmoraSilentSvc
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\[Velmora]VelmoraSilent'
value_key='HKLM\Software\Brindlecraft\VelmoraSilent'
blocker="$drive_c/velmora-blocker"
log_win='C:\velmora-silent.log'
log="$drive_c/velmora-silent.log"
user_menu() { echo "$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; }

has_key() { "$wine" reg query "$1" "$(view_of "$1")" >/dev/null 2>&1; }
has_service() { "$wine" sc query "$service" >/dev/null 2>&1; }

clean_up() {
  "$wine" sc delete "$service" >/dev/null 2>&1 || true
  local ext progid
  for ext in .vcnote .vcmemo; do
    progid=$(wine_text reg query "HKCR\\$ext" /ve "$(view_of HKCR)" | sed -n 's/^ *(Default) \+REG_SZ *\(.*\)$/\1/p' | sed 's/ *$//')
    [ -n "$progid" ] && "$wine" reg delete "HKCR\\$progid" /f "$(view_of HKCR)" >/dev/null 2>&1
    "$wine" reg delete "HKCR\\$ext" /f "$(view_of HKCR)" >/dev/null 2>&1 || true
  done
  for key in "$entry" "$value_key"; do "$wine" reg delete "$key" /f "$setup_view" >/dev/null 2>&1 || true; done
  rm -rf "$app" "$drive_c/Velmora Silent Apps" "$common_menu/Velmora Silent" "$common_menu/Velmora Leise" \
    "$common_menu/Acme Tools" "$(user_menu)/Velmora Silent" "$(user_menu)/Velmora Leise" "$(user_menu)/Acme Tools" \
    "$blocker" "$log"
  local places; mapfile -t places < <(link_places)
  find -L "${places[@]}" -maxdepth 2 -name "Velmora *.lnk" -delete 2>/dev/null
}
trap 'clean_up; kill $prefix_keeper 2>/dev/null' EXIT

# Every visible X window, one id a line (the bare display has none of its own).
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort -u; }

# run_silent ARGS...: the setup with ARGS, in the background on the display;
# meanwhile every window that becomes visible is noted. Sets $status (the
# exit code) and $windows_seen (their names).
run_silent() { run_silent_with "$setup" "$@"; }
run_silent_with() {
  local before seen="$work/windows.txt" pid id
  before=$(visible_windows)
  : > "$seen"
  "$wine" "$@" >"$work/run.out" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    for id in $(visible_windows); do
      grep -qx "$id" <<< "$before" || echo "$id $(xdotool getwindowname "$id" 2>/dev/null)" >> "$seen"
    done
    sleep 0.05
  done
  wait "$pid"; status=$?
  windows_seen=$(sort -u "$seen")
}

# run_silent_line LINE: as run_silent, the setup started by cmd with LINE
# as its command line exactly as written (Wine would quote an argument
# with blanks).
run_silent_line() {
  local setup_win
  setup_win="Z:$(tr / '\\' <<< "$setup")"
  run_silent_with cmd /c "$setup_win $1"
}

# The installed files with their digests, relative to FOLDER, the record
# left out (it is enciphered with a fresh key stream each time).
digests() { (cd "$1" 2>/dev/null && find . -type f ! -name unins.exe.dat -print0 | sort -z | xargs -0 -r sha256sum); }
# expected_digests NAME=SOURCE...: the same listing made from the project.
expected_digests() {
  local pair
  for pair in "$@"; do
    echo "$(sha256sum < "$project/${pair#*=}" | cut -d' ' -f1)  ./${pair%%=*}"
  done | sort -k2
}
minimal_files=(core.txt=files/core.txt launch.bat=files/launch.bat svc.exe=files/svc.exe
               unins.exe=unins.exe viewer.exe=files/viewer.exe)
full_files=("${minimal_files[@]}" docs/manual.txt=files/manual.txt extras/extra.txt=files/extra.txt
            samples/sample.txt=files/sample.txt)

viewer_link="Velmora Viewer.lnk"  # the link's name in the row's language
last_log_line() { log_text "$log" | tail -1; }
# The places a link can go: both start menus, both desktops (the user's is
# a link to Wine's home).
link_places() { echo "$(user_menu)"; echo "$common_menu"; echo "$drive_c/users/$(id -un)/Desktop"; echo "$drive_c/users/Public/Desktop"; }
link_count() { local places; mapfile -t places < <(link_places); find -L "${places[@]}" -maxdepth 2 -name "$1" 2>/dev/null | wc -l; }

# check_row NAME STATUS FILES MENU DESKTOP EXTS SERVICE: the checks of a row
# that installed. FILES names an array; MENU the start-menu folder that
# holds the viewer's link ("" none); DESKTOP 1 or 0; EXTS the associated
# extensions; SERVICE 1 or 0.
check_row() {
  local name=$1 want_status=$2 files=$3 menu=$4 desk=$5 exts=$6 svc=$7
  local -n list=$files
  check "$name: exit code $want_status" same_text "$status" "$want_status"
  check "$name: no window appeared" same_text "$windows_seen" ""
  check "$name: the files with their digests" same_text "$(digests "$folder")" "$(expected_digests "${list[@]}")"
  check "$name: the uninstall record" test -f "$folder/unins.exe.dat"
  if [ -n "$menu" ]; then
    check "$name: the menu link" test -f "$menu/$viewer_link"
    check "$name: the menu link points at the viewer" \
      grep -qi "viewer.exe" <<< "$(lnkinfo "$menu/$viewer_link" 2>/dev/null)"
  else
    check "$name: no menu link" same_text "$(link_count "$viewer_link")" "$desk"
  fi
  check "$name: desktop link" same_text "$(find -L "$drive_c/users/$(id -un)/Desktop" "$drive_c/users/Public/Desktop" -maxdepth 1 -name "$viewer_link" 2>/dev/null | wc -l)" "$desk"
  local ext all=""
  for ext in .vcnote .vcmemo; do has_key "HKCR\\$ext" && all="$all$ext "; done
  check "$name: associations" same_text "$all" "$exts"
  check "$name: service" same_text "$(has_service && echo 1 || echo 0)" "$svc"
  check "$name: registry value" grep -q "Version" <<< "$(wine_text reg query "$value_key" "$setup_view")"
  check "$name: installed-programs entry" has_key "$entry"
  check "$name: the log's last line" same_text "$(last_log_line)" "Setup ends with exit code $want_status."
}

# check_nothing NAME: a refused command line made nothing.
check_nothing() {
  local name=$1
  check "$name: exit code 4" same_text "$status" 4
  check "$name: no window appeared" same_text "$windows_seen" ""
  check "$name: no application folder" test ! -e "$app"
  check "$name: no start-menu folder" same_text \
    "$(find "$common_menu" "$(user_menu)" -maxdepth 1 \( -name 'Velmora Silent' -o -name 'Velmora Leise' \) | wc -l)" 0
  check "$name: no installed-programs entry" fails has_key "$entry"
  check "$name: the log names the argument" grep -qF -- "$2" <<< "$(log_text "$log")"
  check "$name: the console names it too" grep -qF -- "$2" "$work/run.out"
  check "$name: the log's last line" same_text "$(last_log_line)" "Setup ends with exit code 4."
}

row_defaults() {
  run_silent /S "/LOG=$log_win"; folder=$app
  check_row defaults 0 minimal_files "$(user_menu)/Velmora Silent" 1 ".vcnote .vcmemo " 1
}
row_folder_with_blanks() {
  # As deployment tools write it: unquoted, the rest of the line.
  run_silent_line "/S /LOG=$log_win /D=C:\Velmora Silent Apps\Tool"
  folder="$drive_c/Velmora Silent Apps/Tool"
  check_row folder 0 minimal_files "$(user_menu)/Velmora Silent" 1 ".vcnote .vcmemo " 1
  check "folder: nothing in the default folder" test ! -e "$app"
}
row_german() {
  run_silent /S /LANG=de-DE "/LOG=$log_win"; folder=$app
  viewer_link="Velmora Betrachter.lnk"
  check_row german 0 minimal_files "$(user_menu)/Velmora Leise" 1 ".vcnote .vcmemo " 1
  viewer_link="Velmora Viewer.lnk"
}
row_full() {
  run_silent /S /TYPE=Full "/LOG=$log_win"; folder=$app
  check_row full 0 full_files "$(user_menu)/Velmora Silent" 1 ".vcnote .vcmemo " 1
}
row_components() {
  # Full without two of its components: the program alone (Samples goes
  # with Extras, the group it belongs to).
  run_silent /S /TYPE=2 /COMPONENTS=!Manual,!Extras "/LOG=$log_win"; folder=$app
  check_row components 0 minimal_files "$(user_menu)/Velmora Silent" 1 ".vcnote .vcmemo " 1
}
row_tasks() {
  run_silent /S /TASKS=!Short0.Desk,!Assoc0.vcnote,!VelmoraSilentSvc "/LOG=$log_win"; folder=$app
  check_row tasks 0 minimal_files "$(user_menu)/Velmora Silent" 0 ".vcmemo " 0
}
row_nogroup() {
  run_silent /S /NOGROUP "/LOG=$log_win"; folder=$app
  check_row nogroup 0 minimal_files "" 1 ".vcnote .vcmemo " 1
  check "nogroup: no start-menu folder" test ! -e "$(user_menu)/Velmora Silent"
}
row_allusers() {
  run_silent /S /ALLUSERS /GROUP="Acme Tools" "/LOG=$log_win"; folder=$app
  check_row allusers 0 minimal_files "$common_menu/Acme Tools" 1 ".vcnote .vcmemo " 1
  check "allusers: the desktop link is the public one" test -f "$drive_c/users/Public/Desktop/Velmora Viewer.lnk"
}
row_upgrade() {
  run_silent /S /TYPE=Full "/LOG=$log_win"
  check "upgrade: the first install" same_text "$status" 0
  run_silent /S "/LOG=$log_win"; folder=$app
  check_row upgrade 0 minimal_files "$(user_menu)/Velmora Silent" 1 ".vcnote .vcmemo " 1
  check "upgrade: the earlier installation was removed without a question" \
    grep -q "^Silent answer OK to: Remove the earlier installation" <<< "$(log_text "$log")"
  check "upgrade: one menu link" same_text "$(link_count 'Velmora Viewer.lnk')" 2
  check "upgrade: one installed-programs entry" same_text \
    "$(wine_text reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$setup_view" | grep -c 'VelmoraSilent')" 1
}
row_folder_fails() {
  printf 'a file where a folder should go\r\n' > "$blocker"
  run_silent /S "/LOG=$log_win" '/D=C:\velmora-blocker\App'
  check "folder fails: exit code 1" same_text "$status" 1
  check "folder fails: no window appeared" same_text "$windows_seen" ""
  check "folder fails: the reason in the log" grep -q "^Installation failed: Cannot create the folder: C:\\\\velmora-blocker\\\\App" <<< "$(log_text "$log")"
  check "folder fails: the log's last line" same_text "$(last_log_line)" "Setup ends with exit code 1."
  check "folder fails: no installed-programs entry" fails has_key "$entry"
}
# A finish page that forces a restart: /NORESTART leaves Windows running
# and the exit code says a restart is needed. (Wine's exit status keeps 8
# bits, so a batch file reads the full code.)
row_norestart() {
  local variant="$work/restart-project" saved=$setup
  rm -rf "$variant"; cp -r "$project" "$variant"
  sed -i 's/^p7.Flags=.*/p7.Flags=25166080/' "$variant/pjcfg.ini"
  pack_or_stop silent_test "$variant" "$work/restart-setup.exe" "$work/restart-pack.log"
  printf '@%s /S /NORESTART /LOG=%s\r\n@echo errorlevel=%%ERRORLEVEL%%\r\n' \
    "Z:$(tr / '\\' <<< "$work/restart-setup.exe")" "$log_win" > "$work/restart.bat"
  run_silent_with cmd /c "Z:$(tr / '\\' <<< "$work/restart.bat")"
  check "norestart: exit code 3010" grep -q "errorlevel=3010" <<< "$(tr -d '\r' < "$work/run.out")"
  check "norestart: no window appeared" same_text "$windows_seen" ""
  check "norestart: installed" test -f "$app/core.txt"
  check "norestart: the log says why" grep -q "not restarted (/NORESTART)" <<< "$(log_text "$log")"
  check "norestart: the log's last line" same_text "$(last_log_line)" "Setup ends with exit code 3010."
  setup=$saved
}

row_bad_input() {
  local args
  while IFS='|' read -r args named; do
    [ -n "$args" ] || continue
    clean_up
    # shellcheck disable=SC2086
    run_silent /S "/LOG=$log_win" $args
    check_nothing "bad '$args'" "$named"
  done <<'EOR'
/BOGUS|unknown argument '/BOGUS'
/D=Velmora|'/D=Velmora' is not a usable folder
/LANG=fr-FR|the language '/LANG=fr-FR' is not one of the setup's
/TYPE=Huge|the setup type '/TYPE=Huge' is not one of the setup's
/TYPE=1|the setup type '/TYPE=1'
/COMPONENTS=Nothing|the component 'Nothing' of '/COMPONENTS=' is not one of the setup's
/TASKS=Short0.Quick|the task 'Short0.Quick' of '/TASKS=' is not one of the setup's
/COMPONENTS=!Program|the component '!Program' of '/COMPONENTS=' is always installed
EOR
}

# The same choices by /S and through the wizard give the same installation.
row_wizard_same() {
  require_files silent_test "$drive"
  run_silent /S /TYPE=Full /TASKS=!Short0.Desk "/LOG=$log_win"
  check "same: the silent install" same_text "$status" 0
  local silent_files silent_keys
  silent_files=$(digests "$app")
  silent_keys=$(installed_keys)
  clean_up
  start_program pid "$setup"
  local W="title=Silent setup - Velmora"
  if ! drive wait "$W" --timeout 60000 >/dev/null; then
    check "same: the wizard's window appears" false; kill "$pid"; return
  fi
  # The watcher of the /S rows sees a window of the setup when there is one.
  check "same: the window watcher sees the wizard" test -n "$(visible_windows)"
  drive wait-control "$W" radCont2 --timeout 10000 >/dev/null
  drive click "$W" radCont2 >/dev/null
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" textLocation --timeout 10000 >/dev/null
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" textMenu --timeout 10000 >/dev/null
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" chkShort0_1 --timeout 10000 >/dev/null
  drive click "$W" chkShort0_1 >/dev/null
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" chkLaunch --timeout 120000 >/dev/null
  drive click "$W" chkLaunch >/dev/null
  drive click "$W" chkReadme >/dev/null
  drive click "$W" btnNext >/dev/null
  wait_program "$pid" 60
  check "same: the wizard exits with 0" test $? -eq 0
  check "same: the files, byte for byte" same_text "$(digests "$app")" "$silent_files"
  check "same: the keys and the service" same_text "$(installed_keys)" "$silent_keys"
}
# Without /S the same arguments pre-fill the wizard's pages.
row_prefill() {
  require_files silent_test "$drive"
  start_program pid "$setup" /TYPE=Full /CURRENTUSER /NOGROUP /TASKS=!Short0.Desk '/D=C:\Velmora Silent Apps\Prefilled'
  local W="title=Silent setup - Velmora"
  if ! drive wait "$W" --timeout 60000 >/dev/null; then
    check "prefill: the wizard's window appears" false; kill "$pid"; return
  fi
  drive wait-control "$W" radCont2 --timeout 10000 >/dev/null
  check "prefill: the type page shows Full" same_text "$(field_of "$(drive state "$W" radCont2 | tr '\n' ' ')" checked)" 1
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" textLocation --timeout 10000 >/dev/null
  check "prefill: the folder" same_text "$(drive text "$W" textLocation)" 'C:\Velmora Silent Apps\Prefilled\'
  check "prefill: for the current user" same_text "$(field_of "$(drive state "$W" radNo | tr '\n' ' ')" checked)" 1
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" chkSkip --timeout 10000 >/dev/null
  check "prefill: no start-menu folder" same_text "$(field_of "$(drive state "$W" chkSkip | tr '\n' ' ')" checked)" 1
  drive click "$W" btnNext >/dev/null
  drive wait-control "$W" chkShort0_1 --timeout 10000 >/dev/null
  check "prefill: the desktop link cleared" same_text "$(field_of "$(drive state "$W" chkShort0_1 | tr '\n' ' ')" checked)" 0
  check "prefill: the association kept" same_text "$(field_of "$(drive state "$W" chkShortcut | tr '\n' ' ')" checked)" 1
  screenshot silent_prefill_tasks
  drive close "$W" >/dev/null
  drive msgbox --timeout 10000 '&Yes' >/dev/null
  wait_program "$pid" 30
  check "prefill: left before installing (exit 2), nothing made" same_text "$? $(test -e "$drive_c/Velmora Silent Apps" && echo made)" "2 "
}

# The keys the install made, with their values, the link files and the service.
installed_keys() {
  local key
  for key in "$value_key" "$entry" 'HKCR\.vcnote' 'HKCR\.vcmemo'; do
    wine_text reg query "$key" /s "$(view_of "$key")" | grep -v '^$'
  done
  local places; mapfile -t places < <(link_places)
  find -L "${places[@]}" -maxdepth 2 \( -name "Velmora Viewer.lnk" -o -name 'Uninstall Velmora*.lnk' \) 2>/dev/null | sed "s|$drive_c||" | sort
  has_service && echo "service $service"
}

rows=("$@")
[ ${#rows[@]} -eq 0 ] && rows=(defaults folder_with_blanks german full components tasks nogroup allusers upgrade
                               folder_fails norestart bad_input wizard_same prefill)
for row in "${rows[@]}"; do
  echo "row $row"
  clean_up
  "row_$row"
done
clean_up

if [ $failures -ne 0 ]; then
  echo "silent_test: $failures check(s) failed" >&2
  exit 1
fi
echo "silent_test: all checks passed"
