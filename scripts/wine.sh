#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's throw-away prefix
# (build/wine/prefix, or VELMORA_WINEPREFIX), with HOME redirected, the menu
# builder off and a virtual display. Usage: scripts/wine.sh PROGRAM.exe [ARGS...]
# The prefix is created on first use; the exit status is the program's.
# `scripts/wine.sh --can-run-32bit` exits 0 when 32-bit Windows programs run
# here; `scripts/wine.sh --32bit` prints how ("natively", "under emulation
# (qemu-i386 VERSION)") or why not, and exits the same way.
# `scripts/wine.sh --prepare` only makes sure the prefix exists;
# `scripts/wine.sh --server ARGS` runs Wine's server for the prefix with ARGS
# (`-p`: start it and keep it up, `-k`: stop it).
#
# 32-bit programs: Debian's Wine starts them with an i386 Linux loader. Where
# the kernel cannot run i386 programs, qemu-i386 (10 or later; 7.2 gives false
# failures and hangs) runs that loader, hooked in through binfmt_misc inside a
# user namespace of this script's own: the machine's registrations stay as
# they are, and only the programs started from here see the emulator.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
base="$top/build/wine"
export WINEPREFIX="${VELMORA_WINEPREFIX:-$base/prefix}"
export HOME="$base/home"
export WINEDEBUG=-all
# VELMORA_DLL_OVERRIDES adds a test's own (the planted-library test asks for
# Windows's search order: "riched20,uxtheme=n,b").
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d${VELMORA_DLL_OVERRIDES:+;$VELMORA_DLL_OVERRIDES}"
export WINEARCH=win64
# The 64-bit loader for both kinds: it hands a 32-bit program to the i386
# loader itself, while Debian's `wine` would try the i386 (possibly emulated)
# loader first and pay for it on every 64-bit start.
loader=/usr/lib/wine/wine64
export WINELOADER=$loader
readonly kLoader32=/usr/lib/wine/wine
readonly kMinQemuMajor=10
mkdir -p "$HOME"

qemu_version() {  # the version of qemu-i386 on PATH, nothing when there is none
  local q
  q=$(command -v qemu-i386) || return 0
  "$q" --version 2>/dev/null | sed -n '1s/.* version \([0-9][0-9.]*\).*/\1/p'
}
qemu_fits() {  # qemu-i386 is there and new enough
  local v
  v=$(qemu_version)
  [ -n "$v" ] && [ "${v%%.*}" -ge $kMinQemuMajor ]
}

# Inside the namespace (VELMORA_WINE_EMULATED=1): this namespace's own
# binfmt_misc, with qemu-i386 for i386 ELF programs. F: the emulator is opened
# now, so it is found from any mount namespace; P: the program keeps its name.
register_qemu() {
  local dir=/proc/sys/fs/binfmt_misc
  [ -e "$dir/velmora-i386" ] && return 0
  mount -t binfmt_misc binfmt_misc "$dir" 2>/dev/null || return 1
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":velmora-i386:M::$magic:$mask:$(command -v qemu-i386):FP" > "$dir/register" 2>/dev/null
}
if [ "${VELMORA_WINE_EMULATED:-}" = 1 ]; then
  # Where the namespace has no binfmt_misc of its own, 64-bit programs still run.
  if register_qemu; then mode=emulated; else mode=none; fi
elif "$kLoader32" --version >/dev/null 2>&1; then
  mode=native
elif qemu_fits && unshare --user --map-root-user --mount true 2>/dev/null; then
  # The rest runs in the namespace, as the same process (unshare and env
  # exec), so callers may still wait for it or kill it.
  exec unshare --user --map-root-user --mount env VELMORA_WINE_EMULATED=1 "$0" "$@"
else
  mode=none
fi

# Registered is not yet running: the questions below start the i386 loader.
if [ $mode = emulated ] && [[ "${1:-}" = --can-run-32bit || "${1:-}" = --32bit ]] &&
   ! "$kLoader32" --version >/dev/null 2>&1 </dev/null; then
  mode=none
fi
case "${1:-}" in
  --can-run-32bit) [ $mode != none ]; exit ;;
  --32bit)
    case $mode in
      native) echo "natively" ;;
      emulated) echo "under emulation (qemu-i386 $(qemu_version))" ;;
      none)
        if ! qemu_fits; then
          echo "no: this kernel cannot run them and qemu-i386 ${kMinQemuMajor} or later is missing (scripts/setup.sh installs it)"
        elif [ "${VELMORA_WINE_EMULATED:-}" = 1 ]; then
          echo "no: this kernel cannot run them, and qemu-i386 in a user namespace could not start Wine's i386 loader"
        else
          echo "no: this kernel cannot run them, and user namespaces with their own binfmt_misc are refused here"
        fi ;;
    esac
    [ $mode != none ]; exit ;;
esac

# The one place a prefix is made ready for the tests: every later step that a
# fresh prefix needs belongs here, so that copies of it need nothing more.
prepare_prefix() {
  mkdir -p "$WINEPREFIX"
  "$loader" wineboot -i >/dev/null 2>&1 || true
  # A crashing test must fail at once, not wait on the crash dialog.
  "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  wineserver -w
  touch "$WINEPREFIX/.velmora-ready"
}
[ -f "$WINEPREFIX/.velmora-ready" ] || prepare_prefix
case "${1:-}" in
  --prepare) exit 0 ;;
  --server) shift; exec wineserver "$@" ;;
esac

if [ -n "${VELMORA_IN_XVFB:-}" ]; then
  exec "$loader" "$@"
fi
export VELMORA_IN_XVFB=1
exec xvfb-run -a -s "-screen 0 1024x768x24" "$loader" "$@"
