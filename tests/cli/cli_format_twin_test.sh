#!/usr/bin/env bash
# A multi-segment file that this build's morvane-cli encrypts opens in the
# second implementation of the format (tests/format_twin.py) to the same
# bytes, and one that the second implementation seals decrypts in morvane-cli.
#   cli_format_twin_test.sh CLI FORMAT_TWIN
set -euo pipefail
cli="$1" twin="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

password="口令 pass"
printf '%s\n' "$password" >"$work/password"
# Three segments: two whole and a part.
head -c 2500000 /dev/urandom >"$work/原文.bin"

"$cli" encrypt "$work/原文.bin" --password-file "$work/password" -o "$work/by-cli.enc"
python3 "$twin" read "$work/by-cli.enc" "$work/opened-by-twin.bin" "$password"
cmp "$work/原文.bin" "$work/opened-by-twin.bin"

python3 "$twin" write "$work/by-twin.enc" "$work/原文.bin" "$password"
"$cli" decrypt "$work/by-twin.enc" --password-file "$work/password" -o "$work/opened-by-cli.bin"
cmp "$work/原文.bin" "$work/opened-by-cli.bin"
echo "format twin: both directions decrypt to the same bytes"
