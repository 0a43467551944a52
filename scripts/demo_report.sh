#!/usr/bin/env bash
# After the demo setup ran: reports what its install made, from the
# uninstall record in the application folder (files, registry values, the
# installed-programs entry, associations, the service, links, the record's
# keys), then uninstalls it through its own uninstaller, started from the
# installed-programs entry (its pages photographed into SHOTS), and shows
# that nothing of it is left. When the wizard did not install, says so.
# Usage: scripts/demo_report.sh SETUP.exe FLAVOUR [SHOTS]   (inside a display)
# Exit status: 0 when nothing was installed, or the uninstall left nothing.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
setup=$1 flavour=$2 shots=${3:-}
wine="$top/scripts/wine.sh"
export VELMORA_IN_XVFB=1
drive_c="$top/build/wine/prefix/drive_c"
harness="$top/build/$flavour/tests/harness/velmora-harness.exe"
if [ "$flavour" = windows ]; then view=/reg:32; else view=/reg:64; fi

text() { tr -d '\r' | grep -v '^X connection'; }
linux_path() {  # C:\a\b -> the file in the prefix
  local p=${1#[Cc]:}
  printf '%s%s' "$drive_c" "${p//\\//}"
}

# The application folder: the project's macro as the setup resolved it (its
# log line) followed by the project's relative folder.
macro_line=$(iconv -f UTF-16LE -t UTF-8 "$setup.log" 2>/dev/null | tr -d '\r' | grep -m1 '^<ProgramFilesDir(32bit)>:')
relative=$(sed -n 's/^Comp\.editAppDir=//p' "$top/examples/demo/pjcfg.ini" | sed 's/\\\\/\\/g')
app_win="${macro_line#*>:}$relative\\"
record="$(linux_path "$app_win")unins.exe.dat"

echo
echo "install report"
if [ -z "$macro_line" ] || [ ! -f "$record" ]; then
  echo "  nothing was installed: the wizard ended before its installing page"
  exit 0
fi
[ -f "$harness" ] || "$top/scripts/build.sh" "$flavour:velmora-harness" >/dev/null
keys=$("$wine" "$harness" read-record "$record" 2>&1 | text)
key() { sed -n "s/^Log\\.$1=//p" <<< "$keys"; }
count() { local n; n=$(key "$1.Count"); echo "${n:-0}"; }
root_name() { case $1 in 0) echo HKCR ;; 1) echo HKCU ;; 2) echo HKLM ;; *) echo HKU ;; esac; }

# show_state: one line per thing the record names, saying whether it exists.
show_state() {
  local i path
  for ((i = 0; i < $(count File); i++)); do
    path=$(key "File$i"); [ -e "$(linux_path "$path")" ] && echo "  file      $path"
  done
  for ((i = 0; i < $(count Short); i++)); do
    path=$(key "Short$i"); [ -e "$(linux_path "$path")" ] && echo "  link      $path"
  done
  for ((i = 0; i < $(count Reg); i++)); do
    local reg_key reg_name
    reg_key="$(root_name "$(key "RegRoot$i")")\\$(key "RegDir$i")"; reg_name=$(key "Reg$i")
    "$wine" reg query "$reg_key" /v "$reg_name" "$view" >/dev/null 2>&1 &&
      echo "  registry  $reg_key : $reg_name"
  done
  for ((i = 0; i < $(count Assoc); i++)); do
    path=$(key "Assoc$i")
    "$wine" reg query "HKCR\\$path" "$view" >/dev/null 2>&1 && echo "  file type HKCR\\$path"
  done
  for ((i = 0; i < $(count Service); i++)); do
    path=$(key "Service$i")
    "$wine" sc query "$path" >/dev/null 2>&1 && echo "  service   $path"
  done
  path="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(key UninsKey)"
  [ -n "$(key UninsKey)" ] && "$wine" reg query "$path" "$view" >/dev/null 2>&1 &&
    echo "  programs  $path"
  [ -e "$record" ] && echo "  record    ${app_win}unins.exe.dat"
  [ -d "$(linux_path "$app_win")" ] && echo "  folder    $app_win"
  return 0
}

echo "  what the install made (from its record):"
made=$(show_state); echo "$made"
echo "  the record's keys:"
sed 's/^/    /' <<< "$keys"
echo
# The uninstall as the system starts it: the command line of the
# installed-programs entry. With the window driver and a screenshots folder
# its pages are photographed there and added to index.html; without either
# it runs silently (/S). A setup without an uninstaller is removed through
# its record by velmora-harness.
entry_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(key UninsKey)"
command=$("$wine" reg query "$entry_key" /v UninstallString "$view" 2>/dev/null | text |
  sed -n 's/^ *UninstallString \+REG_SZ *//p' | sed 's/ *$//')
program=${command#\"}; program=${program%%\"*}
drive_exe="$top/build/$flavour/tests/driver/velmora-drive.exe"
driver() { "$wine" "$drive_exe" "$@" 2>/dev/null | text; }  # what it printed
driven() { "$wine" "$drive_exe" "$@" >/dev/null 2>&1; }     # whether it did it
# shoot NAME: the uninstaller's window (its title ends in "Velmora") into
# SHOTS as the next numbered picture, once two captures a second apart agree.
shoot() {
  local file geometry previous="" current i
  file=$(printf '%02d-%s.png' $(( $(find "$shots" -maxdepth 1 -name '*.png' | wc -l) + 1 )) "$1")
  for i in $(seq 1 10); do
    geometry=$(xwininfo -root -tree 2>/dev/null |
      awk '/"[^"]*Velmora": \(/ { split($(NF-1), size, /[+-]/); print size[1] $NF; exit }')
    [ -n "$geometry" ] || return 1
    import -window root -crop "$geometry" +repage "$shots/$file" 2>/dev/null || return 1
    current="$geometry $(md5sum < "$shots/$file")"
    [ "$current" = "$previous" ] && break
    previous=$current; sleep 1
  done
  sed -i "s|</body></html>|<figure><figcaption>${file%.png}</figcaption><img src=\"$file\" alt=\"${file%.png}\"></figure>\n</body></html>|" \
    "$shots/index.html" 2>/dev/null
  echo "    picture $file"
}
if [ -z "$program" ]; then
  echo "uninstall through the record (the setup carries no uninstaller)"
  "$wine" "$harness" uninstall "$app_win" 2>&1 | text | sed 's/^/    /'
elif [ -n "$shots" ] && [ -f "$drive_exe" ] && [ -f "$shots/index.html" ]; then
  echo "uninstall through the uninstaller, as the system starts it: $command"
  W=class=ccForm
  "$wine" "$program" >/dev/null 2>&1 &
  uninstall_pid=$!
  if driven wait-control "$W" labMsg --timeout 60000; then
    echo "    question: $(driver text "$W" labMsg)"
    shoot uninstall-question
    driven click "$W" btnNext
    # The tour installs in English: the result page's button reads so.
    driven wait-control "$W" btnNext --text "$(sed -n 's/^u\.btnClose=//p' "$top/examples/demo/pjcfg.ini" | head -1)" \
      --timeout 120000
    echo "    result: $(driver text "$W" labMsg)"
    shoot uninstall-result
    driven click "$W" btnNext
  else
    echo "    the uninstaller showed no window: stopped"
    kill "$uninstall_pid" 2>/dev/null
  fi
  wait "$uninstall_pid"; echo "    the uninstaller exited with status $?"
else
  echo "uninstall through the uninstaller, silently: $command /S"
  "$wine" "$program" /S; echo "    the uninstaller exited with status $?"
fi
left=$(show_state)
if [ -z "$left" ]; then
  echo "  nothing is left of the $(grep -c . <<< "$made") things the install made"
  exit 0
fi
echo "  left behind:"; echo "$left"
exit 1
