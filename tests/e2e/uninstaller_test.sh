#!/usr/bin/env bash
# End to end through Velmora's own uninstaller. The demo project (staged
# with its skin, the test service and one file marked shared) is packed
# with velmora-uninstall.exe as its unins.exe, installed through the real
# wizard, driven from outside, and removed the way the system removes it:
# the command line is read back from the installed-programs entry with
# "wine reg query" and started as it is. The setup and the uninstaller are
# signed by the packer with a test certificate (osslsigncode verify). Rows:
#   window   UninstallString; the question (No is the default), Yes, the
#            shared-file question (Remove), the result page, Close
#   german   the same after a German install: the uninstaller speaks German
#   silent   QuietUninstallString (/S /LOG=): no window appears while it runs
#   held     /S while another program holds a file open: the rest goes,
#            exit 1, the file named in the log and registered for removal
#            at restart
# After each: the application's files, links, registry and INI values, the
# association, the service and the installed-programs entry are gone, the
# user's own file stays (and with it the folder), the exit code is right.
# Then the refusals, each with nothing removed and exit 3 (4 for a bad
# command line): no record, a truncated and a re-enciphered record, a record
# moved in from another folder, an entry removed from the registry, and the
# uninstaller started again after a successful uninstall.
# Screenshots of the pages go to build/screenshots/uninstaller_*.png.
# Usage: uninstaller_test.sh [ROW...]   (default: every row, then the refusals)
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/ui_common.sh"
service_exe="$windows/tests/test_service/velmora-test-service.exe"
uninstaller="$windows/uninstaller/velmora-uninstall.exe"
require_files uninstaller_test "$pack" "$runtime" "$drive" "$harness" "$service_exe" "$uninstaller"
export LC_ALL=C.UTF-8
keep_prefix_awake
rm -f "$shots"/uninstaller_*.png

# ---- the project -------------------------------------------------------------
work="$windows/e2e-uninstaller"
rm -rf "$work"; mkdir -p "$work"
project="$work/project"
cp -r "$top/examples/demo" "$project"
"$top/scripts/make_demo_skin.sh" "$project/payload/skin" >/dev/null
cp "$service_exe" "$project/app/BrindleSync.exe"
rm -f "$project/unins.exe"
config="$project/pjcfg.ini"
# keymap.ini (file item 5) becomes a shared file: the uninstall asks.
sed -i 's/^5\.Item=2;\\t5;\\t12584958;\\t2;\\t0;/5.Item=2;\\t5;\\t12584958;\\t2;\\t2;/' "$config"
grep -q '^5\.Item=2;\\t5;\\t12584958;\\t2;\\t2;' "$config" || { echo "uninstaller_test: cannot mark the shared file" >&2; exit 1; }
setup="$work/setup.exe"
# Signed with a test certificate of our own, as a vendor signs: the
# uninstaller before it goes into the payload, then the setup.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Velmora test signer" -addext "extendedKeyUsage=codeSigning" >/dev/null 2>&1
sign="osslsigncode sign -certs '$work/cert.pem' -key '$work/key.pem' -in {file} -out {file}.signed && mv {file}.signed {file}"
"$pack" build "$project" -o "$setup" --runtime "$runtime" --uninstaller "$uninstaller" --sign "$sign" \
  >"$work/pack.log" 2>&1 || { cat "$work/pack.log" >&2; echo "uninstaller_test: packing failed" >&2; exit 1; }
check "the packer placed Velmora's uninstaller" grep -q "uninstaller: Velmora's uninstaller" "$work/pack.log"
check "inspect says the setup carries Velmora's uninstaller" \
  grep -q "uninstaller: Velmora's uninstaller" <<< "$("$pack" inspect "$setup" 2>&1)"
signed() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1 | grep -q '^Signature verification: ok'; }
check "the setup is signed (osslsigncode verify)" signed "$setup"

# ---- the prefix ---------------------------------------------------------------
drive_c="$top/build/wine/prefix/drive_c"
# The project's folder is under <ProgramFilesDir(32bit)>, in both builds.
app_win='C:\Program Files (x86)\Brindlecraft\Notes\'
common_programs="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
public_desktop="$drive_c/users/Public/Desktop"
values_key='HKCU\Software\Brindlecraft\Notes'
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\[Velmora]BrindlecraftNotes'
service=BrindleSync
W="class=ccForm"
linux_path() { local p=${1#[Cc]:}; printf '%s%s' "$drive_c" "${p//\\//}"; }
app=$(linux_path "$app_win")
reg() { wine_text reg query "$@" "$(view_of "$1")"; }
has_key() { "$wine" reg query "$1" "$(view_of "$1")" >/dev/null 2>&1; }
has_service() { "$wine" sc query "$service" >/dev/null 2>&1; }
quietly() { "$@" >/dev/null; }
# reg_value NAME: a value of the installed-programs entry as reg prints it.
reg_value() { reg "$entry" /v "$1" | sed -n "s/^ *$1 \+REG_[A-Z_]\+ *//p" | sed 's/ *$//'; }
note_progid() { reg 'HKCR\.note' /ve | sed -n 's/^ *(Default) \+REG_SZ *//p' | sed 's/ *$//'; }

"$wine" --prepare
session_manager='HKLM\System\CurrentControlSet\Control\Session Manager'
pending_was_there=0
"$wine" reg query "$session_manager" /v PendingFileRenameOperations >/dev/null 2>&1 && pending_was_there=1
clean_up() {
  # What the uninstaller left for the restart: its copies and their folders.
  rm -rf "$drive_c"/users/*/Temp/vmu-*
  [ $pending_was_there = 0 ] &&
    "$wine" reg delete "$session_manager" /v PendingFileRenameOperations /f >/dev/null 2>&1
  "$wine" sc stop "$service" >/dev/null 2>&1; "$wine" sc delete "$service" >/dev/null 2>&1
  local k
  for k in 'HKCR\.note' 'HKCR\Brindlecraft Notes.note' "$values_key" "$entry"; do
    "$wine" reg delete "$k" /f "$(view_of "$k")" >/dev/null 2>&1
  done
  rm -rf "$app" "$common_programs/Brindlecraft Notes" "$drive_c/Elsewhere"
  find "$public_desktop" -maxdepth 1 -name 'Brindlecraft Notes*.lnk' -delete 2>/dev/null
  return 0
}
clean_up
trap 'clean_up; kill $prefix_keeper 2>/dev/null' EXIT

lang_value() {  # lang_value LANG SECTION KEY: the value of KEY in [LANG.SECTION]
  awk -v section="[$1.$2]" -v key="$3" '
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$config"
}
on_page() {  # on_page LANG pN
  drive wait-control "$W" labBTitle --text "$(lang_value "$1" s.p "$2.labBack1.labBTitle")" --timeout 20000 >/dev/null
}
next() { drive click "$W" btnNext >/dev/null; }

# install LANG_INDEX LANG: the wizard with its proposals, in that language.
install() {
  local index=$1 lang=$2 page
  start_program setup_pid "$setup"
  check "the wizard appears" quietly drive wait "$W" --timeout 90000 || return 1
  on_page en-US p1 || return 1
  if [ "$index" != 0 ]; then drive select "$W" comboLang "$index" >/dev/null; on_page "$lang" p1 || return 1; fi
  next; on_page "$lang" p2 || return 1
  drive click "$W" radYes >/dev/null
  soon_true enabled_next
  for page in p3 p4 p6 p7 p8 p9; do next; on_page "$lang" "$page" || { echo "       stuck before $page" >&2; return 1; }; done
  next
  drive msgbox --timeout 15000 id=6 >/dev/null
  check "the install reaches the finish page" on_page "$lang" p11 || return 1
  drive click "$W" chkLaunch >/dev/null; drive click "$W" chkReadme >/dev/null
  sleep 0.5
  next
  check "the setup ends with 0" exits_with 0 "$setup_pid" 60
}
# exits_with CODE PID [SECONDS]: the program ends (in time) with CODE.
exits_with() {
  local code
  wait_program "$2" "${3:-60}"; code=$?
  same_text "$code" "$1"
}
enabled_next() { grep -q 'enabled=1' <<< "$(drive state "$W" btnNext)"; }

# check_installed LANG: what the install made is there.
check_installed() {
  local menu_link; menu_link="$(lang_value "$1" s.c u.Menu).lnk"
  check "installed: the program folder" test -f "$app/readme.txt"
  check "installed: the uninstaller and its record" test -f "$app/unins.exe" -a -f "$app/unins.exe.dat"
  check "installed: the uninstaller is signed (osslsigncode verify)" signed "$app/unins.exe"
  check "installed: UninstallString names it" same_text "$(reg_value UninstallString)" "\"${app_win}unins.exe\""
  check "installed: QuietUninstallString adds /S" same_text "$(reg_value QuietUninstallString)" "\"${app_win}unins.exe\" /S"
  check "installed: NoModify and NoRepair" same_text "$(reg_value NoModify) $(reg_value NoRepair)" "0x1 0x1"
  check "installed: EstimatedSize in KiB" test "$(( $(reg_value EstimatedSize) ))" -gt 0
  check "installed: the service" has_service
  check "installed: the uninstall link ($menu_link)" test -f "$common_programs/Brindlecraft Notes/$menu_link"
}

# check_removed: nothing of the installation is left but the user's file.
check_removed() {
  check "removed: the application's files (only the user's file stays)" same_text \
    "$(cd "$app" 2>/dev/null && find . -type f | sort | tr '\n' ' ')" "./my own notes.txt "
  check "removed: the links" fails test -e "$common_programs/Brindlecraft Notes"
  check "removed: the desktop link" same_text \
    "$(find "$public_desktop" -maxdepth 1 -name 'Brindlecraft Notes*' | wc -l)" 0
  check "removed: the registry values" fails has_key "$values_key"
  check "removed: the association" fails has_key 'HKCR\.note'
  check "removed: the service (wine sc query)" fails has_service
  check "removed: the installed-programs entry" fails has_key "$entry"
  check "removed: the INI key" fails grep -qs '^print=' "$app/keymap.ini"
}

# command_of VALUE: the program and arguments of an entry's command line.
run_entry_command() {  # run_entry_command VAR VALUE_NAME [EXTRA_ARG]
  local var=$1 line program rest
  line=$(reg_value "$2")
  program=${line#\"}; program=${program%%\"*}
  rest=${line#\"*\"}; rest=${rest# }
  if [ -n "$rest" ]; then start_program "$var" "$program" $rest ${3:+"$3"}
  else start_program "$var" "$program" ${3:+"$3"}; fi
}

# window_removal LANG: drives the uninstaller's window: question, shared
# file, result.
window_removal() {
  local lang=$1 name=$2 pid
  run_entry_command pid UninstallString
  check "the uninstaller's window appears" quietly drive wait-control "$W" labMsg --timeout 60000 || return 1
  local question; question=$(drive text "$W" labMsg)
  if [ "$lang" = de-DE ]; then
    check "the question in German" same_text "$question" "Brindlecraft Notes und alle zugehörigen Komponenten entfernen?"
    check "Yes reads Ja" same_text "$(drive text "$W" btnNext)" "&Ja"
  else
    check "the question" same_text "$question" "Remove Brindlecraft Notes and all of its components?"
  fi
  screenshot "uninstaller_${name}_question"
  if [ "$name" = window ]; then
    # No is the default: Enter ends the uninstaller without removing anything.
    drive key "$W" enter >/dev/null
    check "Enter answers No: exit 2" exits_with 2 "$pid" 60
    check "after No everything is still there" test -f "$app/unins.exe" -a -f "$app/readme.txt"
    check "after No the entry is still there" has_key "$entry"
    run_entry_command pid UninstallString
    check "the uninstaller's window appears again" quietly drive wait-control "$W" labMsg --timeout 60000 || return 1
  fi
  next
  local title; title=$(lang_value "$lang" s.c Var.QTitle)
  check "the shared-file question" drive wait-control "title=$title" 1 --timeout 60000
  check "it names the shared file" grep -q 'keymap.ini' <<< "$(drive text "title=$title" labMsg)"
  screenshot "uninstaller_${name}_shared"
  drive click "title=$title" 1 >/dev/null
  check "the result page" drive wait-control "$W" btnNext --text "$([ "$lang" = de-DE ] && echo '&Schließen' || echo '&Close')" --timeout 60000
  screenshot "uninstaller_${name}_result"
  next
  check "the uninstaller exits with 0" exits_with 0 "$pid" 60
}

# no_window_while PID: the driver finds no uninstaller window while PID runs.
no_window_while() {
  local pid=$1 seen=0
  while kill -0 "$pid" 2>/dev/null; do
    drive wait "$W" --timeout 300 >/dev/null 2>&1 && seen=1
  done
  [ $seen = 0 ]
}

row() {
  local name=$1
  echo "== $name"
  shot_on_failure "uninstaller_$name"
  clean_up
  local lang=en-US index=0
  [ "$name" = german ] && lang=de-DE index=1
  install "$index" "$lang" || return
  check_installed "$lang"
  printf 'mine\r\n' > "$app/my own notes.txt"
  case $name in
    window) window_removal en-US window ;;
    german) window_removal de-DE german ;;
    silent)
      local pid log_win='C:\uninstall-silent.log'
      rm -f "$drive_c/uninstall-silent.log"
      run_entry_command pid QuietUninstallString "/LOG=$log_win"
      check "no window appears while it runs" no_window_while "$pid"
      check "/S exits with 0" exits_with 0 "$pid" 60
      check "the log names what was removed" grep -q "Remove, File:${app_win//\\/\\\\}readme.txt" \
        <<< "$(log_text "$drive_c/uninstall-silent.log")"
      check "a silent run keeps the shared file" test -f "$app/keymap.ini"
      check "its working copy in a folder of its own goes at the next restart" grep -qi 'Temp\\vmu-[0-9a-f]\{24\}\\unins.exe' \
        <<< "$(wine_text reg query "$session_manager" /v PendingFileRenameOperations)"
      rm -f "$app/keymap.ini"
      ;;
    held)
      local pid holder log_win='C:\uninstall-held.log'
      rm -f "$drive_c/uninstall-held.log"
      # A program that keeps readme.txt open without sharing its deletion.
      start_program holder "$harness" hold-file "${app_win}readme.txt" 60000
      sleep 2
      run_entry_command pid QuietUninstallString "/LOG=$log_win"
      check "/S with a file held open exits with 1" exits_with 1 "$pid" 90
      check "the log names the file left behind" grep -q "Left behind.*readme.txt" \
        <<< "$(log_text "$drive_c/uninstall-held.log")"
      check "the file is registered for removal at restart" grep -qi 'readme.txt' \
        <<< "$(wine_text reg query "$session_manager" /v PendingFileRenameOperations)"
      kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
      rm -f "$app/keymap.ini" "$app/readme.txt"
      ;;
  esac
  check_removed
}

# ---- refusals -------------------------------------------------------------------
# refuse NAME SPOIL: after SPOIL, "unins.exe /S" exits 3 and removes nothing.
refuse() {
  local name=$1 spoil=$2 program=${3:-${app_win}unins.exe} before after code
  echo "== refused: $name"
  eval "$spoil"
  before=$(cd "$app" 2>/dev/null && find . | sort | md5sum)
  rm -f "$drive_c/uninstall-refused.log"
  code=$(wine_text "$program" /S '/LOG=C:\uninstall-refused.log' >/dev/null; echo $?)
  check "$name: exit 3" same_text "$code" 3
  after=$(cd "$app" 2>/dev/null && find . | sort | md5sum)
  check "$name: nothing removed" same_text "$after" "$before"
  check "$name: the log says why" grep -q 'Refused' <<< "$(log_text "$drive_c/uninstall-refused.log")"
}

refusals() {
  clean_up
  install 0 en-US || return
  local record="$app/unins.exe.dat"
  cp "$record" "$work/record.good"
  refuse "a truncated record" 'head -c 200 "$work/record.good" > "$record"'
  refuse "a re-enciphered record" 'printf "\xEF\xBB\xBFQUJDREVGR0hJSktMTU5PUA==" > "$record"'
  refuse "no record" 'rm -f "$record"'
  cp "$work/record.good" "$record"
  mkdir -p "$drive_c/Elsewhere"
  cp "$app/unins.exe" "$work/record.good" "$drive_c/Elsewhere/"
  mv "$drive_c/Elsewhere/record.good" "$drive_c/Elsewhere/unins.exe.dat"
  refuse "a record moved from another folder" ':' 'C:\Elsewhere\unins.exe'
  "$wine" reg export "$entry" "$(wine_text winepath -w "$work/entry.reg")" /y "$setup_view" >/dev/null 2>&1
  refuse "an entry removed from the registry" '"$wine" reg delete "$entry" /f "$setup_view" >/dev/null 2>&1'
  "$wine" reg import "$(wine_text winepath -w "$work/entry.reg")" "$setup_view" >/dev/null 2>&1
  check "a bad command line exits 4" same_text "$(wine_text "${app_win}unins.exe" /S /bogus >/dev/null; echo $?)" 4
  # Removed for real, then started again: nothing to act on.
  check "the uninstall itself" same_text "$(wine_text "${app_win}unins.exe" /S >/dev/null; echo $?)" 0
  mkdir -p "$app"; cp "$uninstaller" "$app/unins.exe"
  refuse "started again after a successful uninstall" ':'
}

rows=("$@")
[ ${#rows[@]} -eq 0 ] && rows=(window german silent held refusals)
for r in "${rows[@]}"; do
  if [ "$r" = refusals ]; then refusals; else row "$r"; fi
done
shot_on_failure
echo "uninstaller_test: $failures failed check(s)"
[ "$failures" -eq 0 ]
