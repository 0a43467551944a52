#!/usr/bin/env bash
# Install benchmark: the ~300 MB payload of ../shared/bench/gen_payload.py
# packed into the runtime. The headline compares like with like: the setup
# as deployment tools run it, `setup.exe /S /D=FOLDER` (its own process,
# no window), alternately with the installer that makensis builds of the
# same files run as `/S /D=FOLDER`, whole process each. Then where the time
# goes: the same payload installed under Wine by velmora-harness through
# the real file step (payload blocks deciphered and inflated on a reader
# thread, 102,400-byte blocks written and flushed one by one on a writer
# thread). Prints the wall-clock time, how busy the two threads were (their
# times overlap), and an estimate of the decipher alone (its measured speed
# times the compressed bytes).
#
# The write floor: the same number of files of the same sizes written in the
# same blocks by velmora-harness write-floor, without reading the payload,
# once with a flush after every block and once without (whole process).
#
# The installers that makensis builds from ../shared/bench/bench.nsi (beside
# the repository; VELMORA_SHARED names another folder): the 64-bit zlib
# installer runs wherever Wine runs 64-bit programs and is timed
# alternately with ours (RUNS times each, default 3; medians); the 32-bit zlib and lzma installers only where this kernel can
# run 32-bit programs. Start-up is timed with the big setup and with the
# same project holding one small file (the runtime starts, opens its payload
# and exits). Wine's server is kept up for the whole benchmark (below).
# The real runtime installs the same payload through its wizard, driven from
# outside by the test driver (wizard_bench.sh): the install as a person sees
# it, page drawing and message pumping included, each run paired with the
# harness installing the same setup into the same folder.
#
# Build folders: VELMORA_BENCH_NATIVE (packer, default build/native) and
# VELMORA_BENCH_WINDOWS (harness, runtime; default build/windows where 32-bit
# programs run, else build/windows64). Work files go to
# VELMORA_BENCH_WORK (default build/install-bench).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
shared=${VELMORA_SHARED:-$(cd "$top/.." && pwd)/shared}
runs=${RUNS:-3}
[ -f "$shared/bench/gen_payload.py" ] || { echo "no benchmark inputs in $shared/bench (set VELMORA_SHARED)" >&2; exit 1; }
wine="$top/scripts/wine.sh"
can32=0; "$wine" --can-run-32bit && can32=1
native=${VELMORA_BENCH_NATIVE:-$top/build/native}
if [ -n "${VELMORA_BENCH_WINDOWS:-}" ]; then windows=$VELMORA_BENCH_WINDOWS
elif [ $can32 = 1 ]; then windows=$top/build/windows; else windows=$top/build/windows64; fi
work=${VELMORA_BENCH_WORK:-$top/build/install-bench}
pack="$native/tools/velmora-pack"
harness="$windows/tests/harness/velmora-harness.exe"
runtime="$windows/runtime/velmora-runtime.exe"
for f in "$pack" "$harness" "$runtime"; do [ -f "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }; done

mkdir -p "$work"
if [ ! -f "$work/manifest.txt" ]; then
  echo "generating the payload (gen_payload.py)"
  python3 "$shared/bench/gen_payload.py" "$work/payload"
fi
python3 "$top/install/bench/make_bench_project.py" "$work/payload" "$work/project"
setup="$work/bench-setup.exe"
start=$(date +%s.%N)
"$pack" build "$work/project" -o "$setup" --runtime "$runtime" --allow-outside > "$work/pack.log"
echo "packed in $(echo "$(date +%s.%N) - $start" | bc) s: $(tail -1 "$work/pack.log")"
payload_bytes=$(du -sb "$work/payload" | cut -f1)
setup_bytes=$(stat -c %s "$setup")
runtime_bytes=$(stat -c %s "$runtime")
compressed=$((setup_bytes - runtime_bytes))

# Wine's server stays up through the timings: a run that starts more than a
# few seconds after the one before would otherwise pay, by chance, for
# starting it and reading the prefix's registry again (0.3 to 1.5 s here),
# which a Windows machine never does. Every program timed below gets the same.
"$wine" --prepare
"$wine" --server -p 2>/dev/null || true
trap '"$wine" --server -k 2>/dev/null || true' EXIT

target_win='C:\bench-target\'
target="$top/build/wine/prefix/drive_c/bench-target"
run_once() {  # run_once LABEL
  rm -rf "$target"
  sync
  local t0 t1
  t0=$(date +%s.%N)
  "$wine" "$harness" install "$setup" "Ret.Location.Path=$target_win" --timings > "$work/run.log" 2>&1
  t1=$(date +%s.%N)
  grep -q '^result: true' "$work/run.log" || { tail -20 "$work/run.log" >&2; echo "install failed" >&2; exit 1; }
  local wall elapsed read write flush blocks files
  wall=$(echo "$t1 - $t0" | bc)
  elapsed=$(sed -n 's/^elapsed_ms: //p' "$work/run.log" | tr -d '\r')
  read=$(sed -n 's/.* read_us=\([0-9]*\).*/\1/p' "$work/run.log")
  write=$(sed -n 's/.* write_us=\([0-9]*\).*/\1/p' "$work/run.log")
  flush=$(sed -n 's/.*flush_us=\([0-9]*\).*/\1/p' "$work/run.log")
  waitread=$(sed -n 's/.*wait_read_us=\([0-9]*\).*/\1/p' "$work/run.log")
  waitwrite=$(sed -n 's/.*wait_write_us=\([0-9]*\).*/\1/p' "$work/run.log")
  blocks=$(sed -n 's/.*blocks=\([0-9]*\).*/\1/p' "$work/run.log")
  files=$(sed -n 's/.*files=\([0-9]*\).*/\1/p' "$work/run.log")
  local installed
  installed=$(du -sb "$target" | cut -f1)
  [ "$installed" = "$payload_bytes" ] || { echo "installed $installed bytes, expected $payload_bytes" >&2; exit 1; }
  awk -v label="$1" -v wall="$wall" -v el="$elapsed" -v r="$read" -v w="$write" -v f="$flush" \
      -v b="$blocks" -v n="$files" -v wr="$waitread" -v ww="$waitwrite" -v bytes="$payload_bytes" 'BEGIN {
    e = el / 1000.0
    printf "%s: %d files, %.1f MiB in %d blocks; RunInstall %.2f s (%.1f MiB/s), process %.2f s\n", label, n, bytes / 1048576, b, e, bytes / 1048576 / e, wall
    printf "  reader thread busy (decipher + inflate)  %7.2f s  %5.1f %% of RunInstall\n", r / 1e6, 100 * r / 1e3 / el
    printf "  writer thread busy writing blocks        %7.2f s  %5.1f %%\n", w / 1e6, 100 * w / 1e3 / el
    printf "  writer thread busy flushing every block  %7.2f s  %5.1f %%\n", f / 1e6, 100 * f / 1e3 / el
    m = r > w + f ? r : w + f
    printf "  beyond the busier thread (walk, folders, renames, waits) %7.2f s\n", (el * 1000 - m) / 1e6
    printf "  calling thread waiting for a decoded block %7.2f s, for the writes of a file to end %7.2f s,\n", wr / 1e6, ww / 1e6
    printf "  on its own work (walk, folders, create, rename, times, record) %7.2f s\n", (el * 1000 - wr - ww) / 1e6
  }'
  echo "$elapsed" > "$work/last_elapsed_ms"
  wall_s=$wall
}

source "$top/install/bench/bench_helpers.sh"

# time_nsis EXE: wall-clock seconds of one silent install (its own process).
nsis_target="$top/build/wine/prefix/drive_c/target"
time_nsis() {
  rm -rf "$nsis_target"
  sync
  local t0 t1
  t0=$(date +%s.%N)
  "$wine" "$1" /S '/D=C:\target' 2>/dev/null
  t1=$(date +%s.%N)
  local installed
  installed=$(du -sb "$nsis_target" 2>/dev/null | cut -f1)
  [ "${installed:-0}" = "$payload_bytes" ] || { echo "the NSIS installer installed ${installed:-0} bytes, expected $payload_bytes" >&2; exit 1; }
  rm -rf "$nsis_target"
  echo "$t1 - $t0" | bc
}

nsis64=""
if command -v makensis >/dev/null; then
  nsis64="$work/nsis-zlib-amd64.exe"
  makensis -V1 -DCOMP=zlib -DSOLID=0 -DTARGET=amd64-unicode -DPAYLOAD="$work/payload" -DOUT="$nsis64" "$shared/bench/bench.nsi"
fi

# The setup with its pages (information, installing, finish), run silently.
python3 "$top/install/bench/make_bench_project.py" "$work/payload" "$work/wizard-project" --wizard > /dev/null
silent_setup="$work/wizard-setup.exe"
"$pack" build "$work/wizard-project" -o "$silent_setup" --runtime "$runtime" --allow-outside > /dev/null
# time_silent: wall-clock seconds of `setup.exe /S /D=...` (its own process).
time_silent() {
  rm -rf "$target"
  sync
  local t0 t1 status=0
  t0=$(date +%s.%N)
  "$wine" "$silent_setup" /S "/D=$target_win" > "$work/silent.log" 2>&1 || status=$?
  t1=$(date +%s.%N)
  [ $status = 0 ] || { tail -5 "$work/silent.log" >&2; echo "the silent setup exited with $status" >&2; exit 1; }
  local installed
  installed=$(du -sb "$target" 2>/dev/null | cut -f1)
  [ "${installed:-0}" = "$payload_bytes" ] || { echo "the silent setup installed ${installed:-0} bytes, expected $payload_bytes" >&2; exit 1; }
  rm -rf "$target"
  echo "$t1 - $t0" | bc
}

echo "== headline: setup.exe /S /D= against the NSIS installer's /S /D= ($(basename "$windows"), $(nproc) cores, $runs runs alternating, whole process)"
: > "$work/silent.times"; : > "$work/nsis64.times"
for i in $(seq 1 "$runs"); do
  t=$(time_silent); echo "$t" >> "$work/silent.times"
  echo "  Velmora setup.exe /S /D=, run $i: $t s"
  if [ -n "$nsis64" ]; then
    t=$(time_nsis "$nsis64"); echo "$t" >> "$work/nsis64.times"
    echo "  NSIS zlib 64-bit installer /S /D=, run $i: $t s"
  fi
done
silent=$(median < "$work/silent.times")
if [ -n "$nsis64" ]; then
  nsis=$(median < "$work/nsis64.times")
  paired=$(paste "$work/silent.times" "$work/nsis64.times" | awk '{ print $1 / $2 }' | median)
  awk -v o="$silent" -v n="$nsis" -v p="$paired" -v r="$runs" 'BEGIN {
    printf "  medians: Velmora %.2f s, NSIS %.2f s; ratio Velmora / NSIS = %.2fx (goal <= 1.0x); median of the %d paired ratios %.2fx\n", o, n, o / n, r, p }'
else
  echo "  medians: Velmora $silent s; NSIS comparison NOT RUN: makensis is not installed (Debian package nsis)"
fi

echo "== where the time goes: the same install by velmora-harness ($runs runs)"
: > "$work/ours.times"; : > "$work/run.times"
for i in $(seq 1 "$runs"); do
  run_once "run $i"
  echo "$wall_s" >> "$work/ours.times"
  awk -v e="$(cat "$work/last_elapsed_ms")" 'BEGIN { print e / 1000 }' >> "$work/run.times"
done
floor_win='C:\bench-floor\'
floor_dir="$top/build/wine/prefix/drive_c/bench-floor"
time_floor() {  # time_floor [--no-flush]: whole-process seconds of one write-floor run
  rm -rf "$floor_dir"; mkdir -p "$floor_dir"
  sync
  local t0 t1
  t0=$(date +%s.%N)
  "$wine" "$harness" write-floor "$setup" "$floor_win" "$@" > "$work/floor.log" 2>&1 || { cat "$work/floor.log" >&2; exit 1; }
  t1=$(date +%s.%N)
  rm -rf "$floor_dir"
  echo "$t1 - $t0" | bc
}
: > "$work/floor-flush.times"; : > "$work/floor-noflush.times"
for i in $(seq 1 "$runs"); do
  time_floor >> "$work/floor-flush.times"
  time_floor --no-flush >> "$work/floor-noflush.times"
done

ours=$(median < "$work/ours.times")
runinstall=$(median < "$work/run.times")
echo "  medians over $runs runs: the harness's whole process $ours s, RunInstall $runinstall s"
flushed=$(median < "$work/floor-flush.times"); unflushed=$(median < "$work/floor-noflush.times")
awk -v a="$flushed" -v b="$unflushed" -v o="$ours" -v n="${nsis:-0}" 'BEGIN {
  printf "  write floor (same files and blocks, no payload reading), whole process: %.2f s with a flush after every block, %.2f s without\n", a, b
  if (n > 0) printf "  floor / NSIS: %.2fx with the flushes, %.2fx without; Velmora above the floor: %+.2f s\n", a / n, b / n, o - a
}'
speed=$("$wine" "$harness" cipher-speed 256 | tr -d '\r' | sed -n 's/.*= \([0-9.]*\) MB\/s.*/\1/p')
awk -v load="$(cut -d' ' -f1-3 /proc/loadavg)" -v s="$speed" -v c="$compressed" -v el="$(cat "$work/last_elapsed_ms")" 'BEGIN {
  d = c / 1048576 / s
  printf "  decipher alone (the shipped cipher in a loop): %.1f MB/s over %.1f MiB of compressed payload = %.2f s, %.1f %% of the last run\n", s, c / 1048576, d, 100 * d * 1000 / el
  printf "  (load average while measuring: %s)\n", load
}'
rm -rf "$target"

echo "== the runtime itself: its wizard driven from outside (ready page, Next, installing, finish)"
drive="$windows/tests/driver/velmora-drive.exe"
if [ -f "$drive" ]; then
  VELMORA_E2E_WINDOWS=$windows bash "$top/install/bench/wizard_bench.sh" "$work/wizard-setup.exe" "$work/wizard-project" "$runs"
else
  echo "  NOT RUN: $drive is not built"
fi

echo "== start-up (from starting the setup until it reports its opened payload; Wine's own start included)"
# The same kind of project with one small file: only the payload differs.
tiny="$work/tiny-setup.exe"
mkdir -p "$work/tiny-payload"
printf 'one small file\r\n' > "$work/tiny-payload/readme.txt"
python3 "$top/install/bench/make_bench_project.py" "$work/tiny-payload" "$work/tiny-project" > /dev/null
"$pack" build "$work/tiny-project" -o "$tiny" --runtime "$runtime" --allow-outside > /dev/null
: > "$work/start-big.times"; : > "$work/start-tiny.times"
for i in $(seq 1 "$runs"); do
  for which in big tiny; do
    exe=$setup; [ $which = tiny ] && exe=$tiny
    python3 "$top/install/bench/time_startup.py" "$wine" "$exe" >> "$work/start-$which.times"
  done
done
big=$(median < "$work/start-big.times"); small=$(median < "$work/start-tiny.times")
awk -v b="$big" -v t="$small" -v bs="$setup_bytes" -v ts="$(stat -c %s "$tiny")" 'BEGIN {
  printf "  medians: %.1f MB setup %.2f s, %.1f MB setup %.2f s; difference %+.0f ms (goal <= 50 ms)\n", bs / 1e6, b, ts / 1e6, t, (b - t) * 1000
}'

echo "== comparison with the 32-bit makensis installers"
if [ $can32 = 1 ] && command -v makensis >/dev/null; then
  for comp in zlib lzma; do
    out="$work/nsis-$comp.exe"
    makensis -V1 -DCOMP=$comp -DSOLID=0 -DPAYLOAD="$work/payload" -DOUT="$out" "$shared/bench/bench.nsi"
    rm -rf "$nsis_target"
    t0=$(date +%s.%N)
    "$wine" "$out" /S 2>/dev/null  # the silent installer installs in its own process
    t1=$(date +%s.%N)
    echo "makensis $comp installer: $(echo "$t1 - $t0" | bc) s for the same payload" \
      "($(find "$nsis_target" -type f 2>/dev/null | wc -l) files, $(du -sm "$nsis_target" 2>/dev/null | cut -f1) MiB installed)"
    rm -rf "$nsis_target"
  done
else
  echo "NOT RUN: this kernel cannot run 32-bit programs under Wine (scripts/wine.sh --can-run-32bit"
  echo "fails) or makensis is missing; the 64-bit comparison above stands for it."
fi
