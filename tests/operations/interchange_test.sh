#!/usr/bin/env bash
# A file encrypted by the Linux build decrypts in the Windows build, and the
# other way round.
#   interchange_test.sh NATIVE_TOOL WINDOWS_TOOL WINE_RUN
set -euo pipefail
native="$1" windows="$2" wine_run="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

head -c 2500000 /dev/urandom >"$work/原文 1.bin"
password="口令 pass"
win() { printf 'Z:%s' "${1//\//\\}"; }

"$native" encrypt "$work/原文 1.bin" "$work/from-linux.enc" "$password"
"$wine_run" "$windows" decrypt "$(win "$work/from-linux.enc")" "$(win "$work/on-windows.bin")" "$password"
cmp "$work/原文 1.bin" "$work/on-windows.bin"

"$wine_run" "$windows" encrypt "$(win "$work/原文 1.bin")" "$(win "$work/from-windows.enc")" "$password"
"$native" decrypt "$work/from-windows.enc" "$work/on-linux.bin" "$password"
cmp "$work/原文 1.bin" "$work/on-linux.bin"
echo "interchange: both directions decrypt to the same bytes"
