#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's throw-away prefix
# (build/wine/prefix), with HOME redirected, the menu builder off and a
# virtual display. Usage: scripts/wine.sh PROGRAM.exe [ARGS...]
# The prefix is created on first use; the exit status is the program's.
# `scripts/wine.sh --can-run-32bit` exits 0 when this machine can run
# 32-bit Windows programs (Debian's Wine needs the kernel's 32-bit support).
# `scripts/wine.sh --prepare` only makes sure the prefix exists;
# `scripts/wine.sh --server ARGS` runs Wine's server for the prefix with ARGS
# (`-p`: start it and keep it up, `-k`: stop it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
base="$top/build/wine"
export WINEPREFIX="$base/prefix"
export HOME="$base/home"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
mkdir -p "$HOME"

# The 32-bit loader is an i386 ELF program; without the kernel's 32-bit
# support only the 64-bit loader starts, and it runs only 64-bit programs.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  loader=/usr/lib/wine/wine
  can_run_32bit=1
else
  loader=/usr/lib/wine/wine64
  export WINELOADER=$loader
  can_run_32bit=0
fi
if [ "${1:-}" = "--can-run-32bit" ]; then
  [ $can_run_32bit = 1 ]; exit
fi

# Windows face names onto the Debian fonts that the set-up installs, so that
# what Wine draws does not depend on which other fonts this machine has
# (the rich text asks for a Japanese face: with only a fallback font that
# lacks Latin letters, every letter would show as a box).
map_windows_fonts() {
  local key='HKCU\Software\Wine\Fonts\Replacements' face
  local -A faces=(
    ["MS UI Gothic"]=IPAGothic ["MS Gothic"]=IPAGothic ["MS PGothic"]=IPAPGothic
    [Arial]="Liberation Sans" ["Times New Roman"]="Liberation Serif" ["Courier New"]="Liberation Mono"
  )
  for face in "${!faces[@]}"; do
    "$loader" reg add "$key" /v "$face" /t REG_SZ /d "${faces[$face]}" /f >/dev/null 2>&1 || true
  done
  # Wine's own dialog faces (Tahoma and its kin) are copied into a prefix
  # when it is made; one made before they were installed lacks them, and
  # its dialogs fall back to whatever face Tahoma's font links find.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
    cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  fi
  touch "$WINEPREFIX/.velmora-fonts"
}

if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
  mkdir -p "$WINEPREFIX"
  "$loader" wineboot -i >/dev/null 2>&1 || true
  # A crashing test must fail at once, not wait on the crash dialog.
  "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  map_windows_fonts
  wineserver -w
  touch "$WINEPREFIX/.velmora-ready"
fi
# A prefix made before the fonts were mapped gets them once.
if [ ! -f "$WINEPREFIX/.velmora-fonts" ]; then map_windows_fonts; wineserver -w; fi
case "${1:-}" in
  --prepare) exit 0 ;;
  --server) shift; exec wineserver "$@" ;;
esac

if [ -n "${VELMORA_IN_XVFB:-}" ]; then
  exec "$loader" "$@"
fi
export VELMORA_IN_XVFB=1
exec xvfb-run -a -s "-screen 0 1024x768x24" "$loader" "$@"
