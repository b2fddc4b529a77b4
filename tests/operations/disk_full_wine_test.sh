#!/usr/bin/env bash
# The Windows build under Wine on a disk that fills during the write: the
# file in the output's place (an older file, or the input itself) is intact,
# no temporary file is left, and the tool shows the error, not the success.
# The disk is a small tmpfs in a private mount namespace, so this needs root
# (or CAP_SYS_ADMIN); elsewhere it is skipped (exit 77).
#   disk_full_wine_test.sh WINDOWS_TOOL WINE_RUN
set -euo pipefail
tool="$1" wine_run="$2"

if [ -z "${MORVANE_PRIVATE_MOUNT:-}" ]; then
    if ! unshare -m true 2>/dev/null; then
        echo "skip: this user cannot make a mount namespace"
        exit 77
    fi
    MORVANE_PRIVATE_MOUNT=1 exec unshare -m bash "$0" "$@"
fi
mount --make-rprivate /

outside="$(mktemp -d)"
disk="$(mktemp -d)"
trap 'umount "$disk" 2>/dev/null || true; rm -rf "$outside" "$disk"' EXIT
mount -t tmpfs -o size=8m tmpfs "$disk"
win() { printf 'Z:%s' "${1//\//\\}"; }

head -c 2100000 /dev/urandom >"$outside/plain.bin"
"$wine_run" "$tool" encrypt "$(win "$outside/plain.bin")" "$(win "$outside/sealed.enc")" secret >/dev/null

failures=0
# case NAME MODE INPUT OUTPUT MESSAGE: fills the disk to its last 512 KiB,
# runs the tool and checks what it left.
case_() {
    local name="$1" mode="$2" input="$3" output="$4" message="$5"
    local before shown
    before="$(sha256sum <"$output")"
    fallocate -l "$(($(stat -f -c '%a * %S' "$disk") - 524288))" "$disk/filler"
    shown="$("$wine_run" "$tool" "$mode" "$(win "$input")" "$(win "$output")" secret | tr -d '\r' || true)"
    rm "$disk/filler"
    local problems=""
    [ "$shown" = "box 16 错误 $message" ] || problems+=" shown: $shown;"
    [ "$(sha256sum <"$output")" = "$before" ] || problems+=" the output's place changed;"
    [ "$(ls -A "$disk")" = "$(basename "$output")" ] || problems+=" left: $(ls -A "$disk" | tr '\n' ' ');"
    if [ -n "$problems" ]; then
        echo "FAIL $name:$problems"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
    rm -f "$disk"/* "$disk"/.morvane-*
}

echo "old content" >"$disk/target"
case_ "encrypting over an existing file" encrypt "$outside/plain.bin" "$disk/target" "创建加密文件失败！"
cp "$outside/plain.bin" "$disk/input.bin"
case_ "encrypting onto the input itself" encrypt "$disk/input.bin" "$disk/input.bin" "创建加密文件失败！"
echo "old content" >"$disk/target"
case_ "decrypting over an existing file" decrypt "$outside/sealed.enc" "$disk/target" "创建解密文件失败！"
cp "$outside/sealed.enc" "$disk/sealed.enc"
case_ "decrypting onto the input itself" decrypt "$disk/sealed.enc" "$disk/sealed.enc" "创建解密文件失败！"
exit $((failures != 0))
