#!/usr/bin/env bash
# Publishing speed and size: the installer compiler against `tar -c | xz -6 -T0`
# on the same photos, and installing against `xz -d | tar -x`.
#   bench/bench_publish.sh [build folder] [number of photos] [megabytes per photo]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
count="${2:-300}"
size_mb="${3:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "making $count photos of ${size_mb} MB in $work"
mkdir -p "$work/program/temp/Bench Saver" "$work/out"
head -c 1M /dev/urandom > "$work/program/temp/Bench Saver.scr"
# Photos are already compressed: random bytes behind a JPEG header stand in for them.
for i in $(seq 1 "$count"); do
  { printf '\xff\xd8\xff\xe0'; head -c "$((size_mb * 1024 * 1024))" /dev/urandom; } > "$work/program/temp/Bench Saver/photo$i.jpg"
done
printf 'Installation results:\r\n' > "$work/program/showafterinst.txt"
cat > "$work/program/temp/setup.iss" <<ISS
[Setup]
OutputBaseFilename=Bench Saver_setup
OutputDir=$work/out
AppName=Bench Saver
AppVerName=Bench Saver
AppPublisher=Bench
DefaultDirName={pf}/Bench Saver
DisableDirPage=yes
DefaultGroupName=Bench Saver
DisableProgramGroupPage=yes
InfoAfterFile=$work/program/showafterinst.txt
Compression=lzma
SolidCompression=yes
[Files]
Source: "$work/program/temp/Bench Saver.scr"; DestDir: "{sys}"; Flags: ignoreversion
Source: "$work/program/temp/Bench Saver/*"; DestDir: "{sys}/Bench Saver"; Flags: ignoreversion
[INI]
[Icons]
Name: "{group}/{cm:UninstallProgram,Bench Saver}"; Filename: "{uninstallexe}"
[Run]
[UninstallDelete]
ISS

seconds() { local start=$(date +%s.%N); "$@" > /dev/null; echo "$(date +%s.%N) - $start" | bc; }

iscc_s=$(seconds "$build/lumarq/InnoSetup/ISCC" "$work/program/temp/setup.iss")
iscc_bytes=$(stat -c %s "$work/out/Bench Saver_setup.run")
xz_s=$(seconds bash -c "tar -C '$work/program' -cf - temp | xz -6 -T0 > '$work/out/reference.tar.xz'")
xz_bytes=$(stat -c %s "$work/out/reference.tar.xz")

export LUMARQ_SYSTEM_DIR="$work/system" LUMARQ_PROGRAM_FILES_DIR="$work/programs" XDG_DATA_HOME="$work/data"
install_s=$(seconds "$work/out/Bench Saver_setup.run" /VERYSILENT)
mkdir -p "$work/untar"
untar_s=$(seconds bash -c "xz -d -T0 < '$work/out/reference.tar.xz' | tar -C '$work/untar' -xf -")

printf 'payload: %d photos, %d MB\n' "$count" "$((count * size_mb))"
printf 'compile:  ISCC %6.1f s %12d bytes | tar|xz -6 -T0 %6.1f s %12d bytes | size ratio %.4f\n' \
  "$iscc_s" "$iscc_bytes" "$xz_s" "$xz_bytes" "$(echo "$iscc_bytes / $xz_bytes" | bc -l)"
printf 'install:  installer %6.1f s | xz -d | tar -x %6.1f s\n' "$install_s" "$untar_s"
