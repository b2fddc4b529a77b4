#!/usr/bin/env bash
# A file that the Linux morvane-cli encrypts decrypts in the Windows
# morvane-cli.exe, and the other way round, both with the suggested names.
#   cli_interchange_test.sh NATIVE_CLI WINDOWS_CLI WINE_RUN
set -euo pipefail
native="$1" windows="$2" wine_run="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir "$work/linux" "$work/windows"
head -c 2500000 /dev/urandom >"$work/linux/原文 1.bin"
cp "$work/linux/原文 1.bin" "$work/windows/原文 1.bin"
printf '口令 pass\r\n' >"$work/password"
win() { printf 'Z:%s' "${1//\//\\}"; }

"$native" encrypt "$work/linux/原文 1.bin" --password-file "$work/password"
mv "$work/linux/已加密_原文 1.bin" "$work/windows/"
"$wine_run" "$windows" decrypt "$(win "$work/windows/已加密_原文 1.bin")" \
    --password-file "$(win "$work/password")" -o "$(win "$work/windows/from-linux.bin")"
cmp "$work/linux/原文 1.bin" "$work/windows/from-linux.bin"

rm "$work/windows/已加密_原文 1.bin"
"$wine_run" "$windows" encrypt "$(win "$work/windows/原文 1.bin")" \
    --password-file "$(win "$work/password")"
mv "$work/windows/已加密_原文 1.bin" "$work/linux/"
"$native" decrypt "$work/linux/已加密_原文 1.bin" --password-file "$work/password"
cmp "$work/linux/原文 1.bin" "$work/linux/已解密_原文 1.bin"
echo "cli interchange: both directions decrypt to the same bytes"
