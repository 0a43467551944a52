#!/usr/bin/env bash
# End to end: libraries planted beside a setup are never loaded. A setup in
# a downloads folder runs with administrator rights, and anyone can leave a
# file there: a library named like one the setup loads by name
# (riched20.dll for its document boxes, uxtheme.dll for themed drawing, and
# a few that system libraries load in turn) would run elevated. Wine is
# told to prefer a library found on the search path over its own
# (WINEDLLOVERRIDES name=n,b), which gives Windows's search order; each
# planted copy writes "<its path>.loaded" when anything loads it. The setup
# is started, walked to its licence page (a document box) and closed; no
# marker may appear. PLANTED_RUNTIME packs another runtime (to see the
# check fail on one that loads by bare name). Exits non-zero when any check
# failed.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/ui_common.sh"
planted="$windows/tests/planted_library/velmora-test-planted.dll"
runtime=${PLANTED_RUNTIME:-$runtime}
require_files planted_library_test "$pack" "$runtime" "$drive" "$planted"
keep_prefix_awake

work="$windows/e2e-planted"
rm -rf "$work"; mkdir -p "$work/Downloads"
# Not version.dll: Wine's own user32 imports it when the process starts (on
# Windows user32 does not), so the override would load any copy there
# before the setup's first line runs.
names=(riched20.dll msftedit.dll uxtheme.dll dwmapi.dll msimg32.dll propsys.dll)
overrides=$(printf '%s,' "${names[@]%.dll}"); overrides="${overrides%,}=n,b"

project="$work/project"
cp -r "$(dirname "$0")/intro_pages_project" "$project"
setup="$work/Downloads/setup.exe"
"$pack" build "$project" -o "$setup" --runtime "$runtime" >"$work/pack.log" 2>&1 || {
  cat "$work/pack.log" >&2; echo "planted_library_test: packing failed" >&2; exit 1; }
for name in "${names[@]}"; do cp "$planted" "$work/Downloads/$name"; done

echo "libraries planted beside the setup"
export VELMORA_DLL_OVERRIDES=$overrides
start_program pid "$setup"
if handle=$(drive wait "title=Intro Pages - Velmora" --timeout 60000); then
  W="hwnd=$handle"
  # Language page, welcome, then the licence with its document box.
  for _ in 1 2; do
    drive click "$W" btnNext >/dev/null 2>&1; sleep 1.5
  done
  screenshot planted_library_licence
  drive close "$W" >/dev/null 2>&1
  drive msgbox --timeout 5000 id=6 >/dev/null 2>&1
else
  check "the setup's window appears" false
fi
wait_program "$pid" 30 >/dev/null
"$wine" taskkill /F /IM setup.exe >/dev/null 2>&1
unset VELMORA_DLL_OVERRIDES

for name in "${names[@]}"; do
  check "$name beside the setup is not loaded" test ! -e "$work/Downloads/$name.loaded"
done
[ $failures -eq 0 ] || { echo "planted_library_test: $failures check(s) failed" >&2; exit 1; }
