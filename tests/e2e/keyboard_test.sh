#!/usr/bin/env bash
# End to end, by keyboard alone: the demo project (examples/demo, staged as
# scripts/demo.sh stages it) is packed and its wizard is gone through under
# Wine with X key events only (xdotool key; no clicks, no driver command that
# changes anything: the driver only reads the focus, texts and states).
# For each page of the table below:
# - the focus is on the page's first control when the page appears;
# - Tab from there reaches every control that takes input once, in reading
#   order, and comes back; Shift+Tab goes the same way backwards;
# - the page's mnemonics move the focus or act, Space and the arrows change
#   what they should (the licence accepted, another setup type, a component
#   cleared, a task ticked, the finish page's boxes cleared);
# - the page's screenshot, read back by OCR (tesseract), shows its title
#   and a phrase of its body (the licence's first sentence included): text
#   drawn as boxes or clipped fails the row.
# Escape asks whether to cancel (answered No by keyboard). The install made
# so matches the choices: files, links, the uninstall entry; then it is
# uninstalled again (scripts/demo_report.sh). Once in English and once in
# German (switched on the welcome page with the arrow key).
# Screenshots: build/screenshots/keyboard_<language>_<page>.png.
# Usage: keyboard_test.sh [en|de]...   (default: both)
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/ui_common.sh"
service_exe="$windows/tests/test_service/velmora-test-service.exe"
require_files keyboard_test "$pack" "$runtime" "$drive" "$harness" "$service_exe"
command -v tesseract >/dev/null || { echo "keyboard_test: tesseract is missing (scripts/setup.sh installs it)" >&2; exit 1; }
keep_prefix_awake

work="$windows/e2e-keyboard"
rm -rf "$work"; mkdir -p "$work"
W="class=ccForm"
task_cycle=""
flavour=$(basename "$windows")
c_drive="$top/build/wine/prefix/drive_c"
# The project installs into the 32-bit program folder in either flavour.
app="$c_drive/Program Files (x86)/Brindlecraft/Notes"
desk_link="$c_drive/users/Public/Desktop/Brindlecraft Notes.lnk"
desktop="$c_drive/users/Public/Desktop"
"$wine" --prepare

# The pages in order: name|title in English|title in German|a phrase of the
# body in English|in German|the Tab cycle from the control focused on entry
# (control names; the frame's buttons that can be pressed come last).
pages=(
  "welcome|Welcome to Brindlecraft|Willkommen bei Brindlecraft|This wizard installs|Dieser Assistent installiert|comboLang btnWhatsNew btnNext btnCancel"
  "licence|Licence Agreement|Lizenzvereinbarung|Brindlecraft grants you a non-exclusive licence|Brindlecraft gewährt Ihnen eine nicht ausschließliche Lizenz|textMsg radNo btnBack btnCancel"
  "information|Information|Information|Notebooks open twice as fast|Notizbücher öffnen doppelt so schnell|textMsg btnBack btnNext btnCancel"
  "setup-type|Setup Type|Installationsart|Which parts of Brindlecraft|Welche Teile von Brindlecraft|radCont0 btnBack btnNext btnCancel"
  "components|Components|Komponenten|Check the components|Markieren Sie die zu installierenden|comboComp treeComp btnBack btnNext btnCancel"
  "location|Destination Folder|Zielordner|Setup installs Brindlecraft Notes into|Brindlecraft Notes wird in den folgenden|textLocation selLocation radYes btnBack btnNext btnCancel"
  "start-menu|Start Menu Folder|Startmenü-Ordner|shortcuts in the following start menu|Die Verknüpfungen werden im folgenden|textMenu lstMenu chkSkip btnBack btnNext btnCancel"
  "tasks|Additional Tasks|Zusätzliche Aufgaben|Choose the shortcuts|Wählen Sie Verknüpfungen|TASKS btnBack btnNext btnCancel"
  "confirmation|Ready to Install|Bereit zur Installation|Review your choices|Prüfen Sie Ihre Auswahl|textConfirm btnBack btnNext btnCancel"
  "finish|Brindlecraft Notes is installed|Brindlecraft Notes ist installiert|Setup has installed|wurde auf Ihrem Computer installiert|chkReadme chkLaunch btnNext"
)

# stage_project DIR: the demo project with its generated parts.
stage_project() {
  cp -r "$top/examples/demo" "$1"
  "$top/scripts/make_demo_skin.sh" "$1/payload/skin" >/dev/null
  cp "$service_exe" "$1/app/BrindleSync.exe"
}

press() {  # press KEY...: X key events to the window with the input focus
  xdotool key --delay 60 "$@"
  sleep 0.4
}
focus_name() { drive focus "$W" | sed -n 's/^name="\([^"]*\)".*/\1/p'; }
# focus_soon EXPECTED: the focused control's name once it is EXPECTED, or
# what it is after a few seconds.
focus_soon() { soon "$1" focus_name; }
title_text() { drive text "$W" labBTitle; }
title_has() { title_text | grep -qF "$1"; }
state_of() { field_of "$(drive state "$W" "$1" | tr '\n' ' ')" "$2"; }

# tab_cycle KEY: the names the focus passes through on KEY (Tab or
# shift+Tab) until it is back where it started (at most 14 steps).
tab_cycle() {
  local start name i names=()
  start=$(focus_name)
  for i in $(seq 1 14); do
    press "$1"
    name=$(focus_name)
    names+=("$name")
    [ "$name" = "$start" ] && break
  done
  echo "$start ${names[*]}"
}
quietly() { "$@" >/dev/null; }  # quietly COMMAND...: COMMAND succeeds; its output is not shown
reversed() { tr ' ' '\n' <<< "$1" | tac | paste -sd' ' -; }

# ocr_page FILE LANGUAGE: the text tesseract reads in the window's picture,
# on one line (the picture enlarged and made black on white: the dialog
# font is small).
ocr_page() {
  convert "$1" -resize 300% -colorspace Gray -threshold 60% "$work/ocr.png"
  tesseract "$work/ocr.png" - -l "$2" 2>/dev/null | tr '\n' ' ' | tr -s ' '
}
# ocr_reads PHRASE TEXT: TEXT holds PHRASE, letter case aside and allowing
# the odd misread letter (nine in ten alike); text drawn as boxes, clipped
# or overlapped reads as something else altogether.
ocr_reads() {
  python3 - "$1" "$2" <<'EOF'
import difflib, sys
phrase, text = sys.argv[1].lower(), sys.argv[2].lower()
n = len(phrase)
best = max((difflib.SequenceMatcher(None, phrase, text[i:i + n]).ratio()
            for i in range(max(1, len(text) - n + 1))), default=0)
if best < 0.9:
    print(f"       best likeness {best:.2f} in: {text[:300]}", file=sys.stderr)
sys.exit(0 if best >= 0.9 else 1)
EOF
}
wizard_geometry() {
  xwininfo -root -tree 2>/dev/null |
    awk '/"[^"]*Velmora": \(/ { split($(NF-1), size, /[+-]/); print size[1] $NF; exit }'
}
page_shot() {  # page_shot NAME: the wizard's window as build/screenshots/NAME.png
  sleep 0.5
  import -window root -crop "$(wizard_geometry)" +repage "$shots/$1.png"
}

# check_page LANGUAGE ROW: the row's checks on the page shown now.
check_page() {
  local lang=$1 name title phrase cycle expected ocr_lang shot
  IFS='|' read -r name title_en title_de phrase_en phrase_de cycle <<< "$2"
  if [ "$lang" = de ]; then title=$title_de phrase=$phrase_de ocr_lang=deu; else title=$title_en phrase=$phrase_en ocr_lang=eng; fi
  check "$lang $name: the page shows ('$title')" soon_true title_has "$title"
  shot="keyboard_${lang}_$name"
  shot_on_failure "$shot"
  page_shot "$shot"
  expected=${cycle/TASKS/$task_cycle}
  local first=${expected%% *}
  check "$lang $name: the focus is on $first when the page appears" same_text "$(focus_soon "$first")" "$first"
  check "$lang $name: Tab goes round in reading order" same_text "$(tab_cycle Tab)" "$expected $first"
  check "$lang $name: Shift+Tab goes round the other way" same_text "$(tab_cycle shift+Tab)" "$first $(reversed "$expected")"
  local text
  text=$(ocr_page "$shots/$shot.png" "$ocr_lang")
  check "$lang $name: OCR reads the title" ocr_reads "$title" "$text"
  check "$lang $name: OCR reads '$phrase'" ocr_reads "$phrase" "$text"
  shot_on_failure
}

next_page() {  # next_page TITLE: Return presses Next; waits for TITLE
  press Return
  soon_true title_has "$1" || true
}

run_language() {
  local lang=$1 setup="$work/setup-$1.exe" project="$work/project-$1"
  stage_project "$project"
  pack_or_stop keyboard_test "$project" "$setup" "$work/pack-$lang.log"
  rm -f "$setup.log" "$desk_link" "$desktop/Brindlecraft Notes readme.lnk" "$desktop/Brindlecraft Notes Liesmich.lnk"
  start_program pid "$setup"
  drive wait "$W" --timeout 60000 >/dev/null || { check "$lang: the wizard appears" false; kill "$pid"; return; }
  drive wait-control "$W" comboLang --timeout 10000 >/dev/null
  local row
  # welcome: Down in the language list (focused on entry) switches to German
  row=${pages[0]}
  if [ "$lang" = de ]; then
    check "de welcome: the focus is on the language list" same_text "$(focus_soon comboLang)" comboLang
    press Down
    soon_true title_has Willkommen
  fi
  check_page "$lang" "$row"
  press Tab
  if [ "$lang" = de ]; then press alt+s; else press alt+l; fi
  check "$lang welcome: the label's mnemonic focuses the language list" same_text "$(focus_soon comboLang)" comboLang
  title_of() { local r_en r_de; IFS='|' read -r _ r_en r_de _ <<< "${pages[$1]}"; [ "$lang" = de ] && echo "$r_de" || echo "$r_en"; }
  next_page "$(title_of 1)"

  # licence: Next cannot be pressed until the agreement is accepted
  check_page "$lang" "${pages[1]}"
  check "$lang licence: Next is disabled" same_text "$(state_of btnNext enabled)" 0
  press Tab  # to the radio group (radNo, checked)
  press Up
  check "$lang licence: Up in the group accepts" same_text "$(state_of radYes checked)$(state_of btnNext enabled)" 11
  press Down
  check "$lang licence: Down takes it back" same_text "$(state_of radNo checked)$(state_of btnNext enabled)" 10
  press alt+a
  check "$lang licence: the mnemonic of 'I accept' accepts" same_text "$(state_of radYes checked)$(state_of btnNext enabled)" 11
  next_page "$(title_of 2)"

  # information: Escape asks whether to cancel; No keeps the wizard
  check_page "$lang" "${pages[2]}"
  press Escape
  check "$lang information: Escape asks whether to cancel" quietly drive wait class=#32770 --timeout 5000
  press n
  check "$lang information: No keeps the wizard" drive wait class=#32770 --gone --timeout 5000
  check "$lang information: the focus is back in the page" same_text "$(focus_soon textMsg)" textMsg
  next_page "$(title_of 3)"

  # setup type: the arrows move through the types, the mnemonics choose
  check_page "$lang" "${pages[3]}"
  press Down
  check "$lang setup type: Down chooses the next type" same_text "$(state_of radCont3 checked)$(focus_name)" 1radCont3
  if [ "$lang" = de ]; then press alt+b; else press alt+u; fi
  check "$lang setup type: the mnemonic chooses Custom" same_text "$(state_of radCont5 checked)$(focus_name)" 1radCont5
  next_page "$(title_of 4)"

  # components: the combo box shows the type without its "&"; Space in
  # the tree clears the Sync service
  check_page "$lang" "${pages[4]}"
  local custom=Custom; [ "$lang" = de ] && custom=Benutzerdefiniert
  check "$lang components: the type's name shows without its mnemonic mark" \
    grep -qF ":\"$custom\"" <(drive state "$W" comboComp)
  press Tab  # to the tree
  press Down
  local sync_before
  sync_before=$(drive tree-items "$W" treeComp | sed -n '2s/.*state=\([0-9]\).*/\1/p')
  press space
  check "$lang components: Space clears the selected component" same_text \
    "$sync_before$(drive tree-items "$W" treeComp | sed -n '2s/.*state=\([0-9]\).*/\1/p')" 21
  next_page "$(title_of 5)"

  # location: the label's mnemonic reaches the folder box
  check_page "$lang" "${pages[5]}"
  press Tab
  if [ "$lang" = de ]; then press alt+o; else press alt+d; fi
  check "$lang location: the label's mnemonic focuses the folder box" same_text "$(focus_soon textLocation)" textLocation
  next_page "$(title_of 6)"

  check_page "$lang" "${pages[6]}"
  press Tab
  if [ "$lang" = de ]; then press alt+o; else press alt+f; fi
  check "$lang start menu: the label's mnemonic focuses the folder box" same_text "$(focus_soon textMenu)" textMenu
  next_page "$(title_of 7)"

  # tasks: the check boxes of the page, in order; Space clears the
  # editor's desktop link
  task_cycle=$(drive tree "$W" | awk '/name="chk/ && /visible=1/ && /enabled=1/ { sub(/.*name="/, ""); sub(/".*/, ""); printf "%s ", $0 }' | sed 's/ $//')
  check_page "$lang" "${pages[7]}"
  check "$lang tasks: the editor's desktop box starts ticked" same_text "$(state_of chkShort1_1 checked)" 1
  while [ "$(focus_name)" != chkShort1_1 ] && [ "$(focus_name)" != btnCancel ]; do press Tab; done
  press space
  check "$lang tasks: Space clears the desktop box" same_text "$(state_of chkShort1_1 checked)" 0
  next_page "$(title_of 8)"

  check_page "$lang" "${pages[8]}"
  check "$lang confirmation: the setup type shows without its mnemonic mark" \
    grep -qF "    $custom" <(drive text "$W" textConfirm)
  press Return
  check "$lang confirmation: Return asks once more" quietly drive wait class=#32770 --timeout 5000
  press y
  local i
  for i in $(seq 1 120); do title_has "$(title_of 9)" && break; sleep 0.5; done

  # finish: Space clears both boxes, Return finishes
  check_page "$lang" "${pages[9]}"
  press space; press Tab; press space
  check "$lang finish: Space cleared both boxes" same_text "$(state_of chkReadme checked)$(state_of chkLaunch checked)" 00
  press Return
  wait_program "$pid" 30
  check "$lang: the setup ended with 0" test $? -eq 0

  # what the keyboard chose is what was installed
  check "$lang: the editor's files are installed" test -f "$app/BrindleNotes.cfg"
  check "$lang: the cleared component is not" fails test -e "$app/BrindleSync.exe"
  check "$lang: Custom installs the chosen dictionaries" test -f "$app/dict/de.dic"
  check "$lang: the cleared desktop link is not made" fails test -e "$desk_link"
  local readme="Brindlecraft Notes readme"; [ "$lang" = de ] && readme="Brindlecraft Notes Liesmich"
  check "$lang: the desktop link left ticked is made, named in the language" test -f "$desktop/$readme.lnk"
  check "$lang: the program's registry values are written" \
    quietly "$wine" reg query 'HKCU\Software\Brindlecraft\Notes' /v Version
  "$top/scripts/demo_report.sh" "$setup" "$flavour" > "$work/report-$lang.log" 2>&1
  check "$lang: the uninstall leaves nothing" test $? -eq 0
}

runs=("$@"); [ ${#runs[@]} -eq 0 ] && runs=(en de)
for run in "${runs[@]}"; do
  echo "keyboard: $run"
  run_language "$run"
done
[ $failures -eq 0 ] && echo "keyboard_test: all checks passed" || echo "keyboard_test: $failures check(s) failed" >&2
exit $((failures > 0))
