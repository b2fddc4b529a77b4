#!/usr/bin/env bash
# The Windows build's password prompt under Wine, on a terminal that Wine's
# console reads: nothing typed is shown, encrypt asks twice and again while
# the entries differ, at most three times, an empty password is refused at
# its first entry, and --password-stdin on the console asks as the prompt
# does. What Wine cannot show is the console asked by name (CONIN$) while
# standard input is a pipe that holds the data: Wine's console takes what is
# typed from Wine's own standard input, so nothing typed reaches it then.
# The Linux build's tests cover that case (prompt_posix_test.cpp).
#   prompt_wine_test.sh WINDOWS_CLI WINE_RUN TYPED_ON_A_TERMINAL
set -euo pipefail
cli="$1" wine_run="$2" typed="$3"
export LANG=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
win() { printf 'Z:%s' "${1//\//\\}"; }
printf 'the plan' >"$work/plan.txt"
printf 'secret pass\n' >"$work/key"

failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}
count() { grep -o -F -- "$2" <<<"$1" | wc -l; }

# run OUTPUT ARGUMENT... -- PROMPT LINE...: encrypts plan.txt into OUTPUT on
# the terminal; sets `shown` (without its carriage returns) and `status`.
# Every line typed holds "secret" but the confirmations that differ, and
# none is ever shown.
run() {
    local output="$1"
    shift
    shown="$(python3 "$typed" "$wine_run" "$cli" encrypt "$(win "$work/plan.txt")" \
        -o "$(win "$work/$output")" "$@" | tr -d '\r')"
    status="$(tail -n 1 <<<"$shown")"
    [ "$(count "$shown" "secret")" = 0 ] || fail "$output: what was typed was shown"
}

# sealed NAME OUTPUT: OUTPUT opens under the password the entries agreed on.
sealed() {
    "$wine_run" "$cli" verify "$(win "$work/$2")" --password-file "$(win "$work/key")" \
        >/dev/null 2>&1 || fail "$1: not sealed under the entries that agreed"
}

again="The two entries differ; type the password again."

run agreed.enc -- "Password:" "secret pass" "Confirm:" "secret psas" \
    "Password:" "secret pass" "Confirm:" "secret pass"
[ "$status" = "status 0" ] || fail "entries that differ, then agree: $status"
[ "$(count "$shown" "$again")" = 1 ] || fail "entries that differ, then agree: asked again not once"
sealed "entries that differ, then agree" agreed.enc

run stdin.enc --password-stdin -- "Password:" "secret pass" "Confirm:" "secret pass"
[ "$status" = "status 0" ] || fail "--password-stdin on the console: $status"
sealed "--password-stdin on the console" stdin.enc

run empty.enc -- "Password:" ""
[ "$status" = "status 2" ] || fail "an empty password: $status"
[ "$(count "$shown" "Confirm:")" = 0 ] || fail "an empty password: a confirmation was asked for"
[ "$(count "$shown" "the password is empty")" = 1 ] || fail "an empty password: not said"

run differ.enc -- "Password:" "secret pass" "Confirm:" "1" "Password:" "secret pass" \
    "Confirm:" "2" "Password:" "secret pass" "Confirm:" "3"
[ "$status" = "status 2" ] || fail "entries that differ three times: $status"
[ "$(count "$shown" "$again")" = 2 ] || fail "entries that differ three times: not asked again twice"
[ "$(count "$shown" "the two passwords differ")" = 1 ] || fail "entries that differ three times: not said"

# The runs refused wrote nothing.
for file in empty.enc differ.enc; do
    [ ! -e "$work/$file" ] || fail "$file was written"
done
[ "$failures" = 0 ]
