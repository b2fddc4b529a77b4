#!/usr/bin/env bash
# Under Wine, what morvane-cli.exe flushes to disk: the whole output under
# its temporary name before the rename, and again under its own name after
# it, so that the rename too is on disk when success is reported. Wine's
# FlushFileBuffers is an fsync of the file, which a library given to the
# run with LD_PRELOAD notes with the path the file has at that moment.
#   flush_after_rename_wine_test.sh WINDOWS_CLI WINE_RUN FLUSH_LOG_LIBRARY
set -euo pipefail
cli="$1" wine_run="$2" library="$3"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c 3000000 /dev/urandom >plan.bin
echo "口令 pass" >pw

failures=0
# case NAME ARGUMENTS...: runs them and checks the flushes of OUTPUT, the
# argument after -o.
check() {
    local name="$1" output="$2"
    shift 2
    rm -f flushes
    if ! MORVANE_FLUSH_LOG="$work/flushes" LD_PRELOAD="$library" \
        "$wine_run" "$cli" "$@" --password-file pw >/dev/null; then
        echo "FAIL $name: the run failed"
        failures=$((failures + 1))
        return
    fi
    # The output's flushes, in order: under the temporary name, then its own.
    local seen
    seen="$(grep -E " $work/(\.morvane-[0-9]+-[0-9]+\.tmp|$output)\$" flushes 2>/dev/null |
        sed -E "s#^[a-z]+ $work/##; s#^\.morvane-[0-9]+-[0-9]+\.tmp\$#temporary#" | uniq |
        tr '\n' ' ' || true)"
    if [ "$seen" = "temporary $output " ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: flushed: ${seen:-nothing}"
        failures=$((failures + 1))
    fi
}

check "encrypting into a new file" sealed.enc encrypt plan.bin -o sealed.enc
check "encrypting over a file" sealed.enc encrypt plan.bin -o sealed.enc --force
check "decrypting" opened.bin decrypt sealed.enc -o opened.bin
cmp -s plan.bin opened.bin || { echo "FAIL the decrypted file differs"; failures=$((failures + 1)); }
exit $((failures != 0))
