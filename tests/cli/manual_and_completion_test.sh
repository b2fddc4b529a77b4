#!/usr/bin/env bash
# The manual pages render without a warning, in English and Chinese; they,
# the bash completion and --help name the same options; and the completion
# offers the commands, each command's options and files where they belong.
#   manual_and_completion_test.sh MORVANE_CLI SOURCE_DIR
set -euo pipefail
cli="$1" source="$2"
pages=("$source/docs/morvane-cli.1" "$source/docs/morvane-cli.zh_CN.1")
completion="$source/packaging/morvane-cli.bash"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

for page in "${pages[@]}"; do
    warnings="$(groff -k -man -Tutf8 -ww "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$page: groff warns: $warnings"
    rendered="$(MANWIDTH=80 MANPAGER=cat man -l "$page" 2>&1)" || fail "$page: man -l fails"
    grep -q "^EXIT STATUS\|^退出码" <<<"$rendered" || fail "$page: no exit statuses rendered"
done

# The options each names, as a sorted list of words.
options_of() { grep -o -- '\(^\|[ ,[]\)--\?[a-z][a-z-]*' | grep -o -- '--\?[a-z-]*' | sort -u; }
help_options="$(LANG=C.UTF-8 "$cli" --help | sed -n '/^options:/,/^$/p' | grep '^  -' | options_of)"
for page in "${pages[@]}"; do
    page_options="$(MANWIDTH=200 MANPAGER=cat man -l "$page" 2>/dev/null |
        sed -n '/^\(OPTIONS\|选项\)$/,/^\(PASSWORD\|密码\)$/p' | grep '^       -' | options_of)"
    [ "$page_options" = "$help_options" ] ||
        fail "$page names other options than --help: $(diff <(echo "$page_options") <(echo "$help_options") | tr '\n' ' ')"
done

# What the completion offers for the words typed so far, the last one
# being the word at the cursor: one word a line, sorted.
complete_words() {
    (
        # shellcheck source=/dev/null
        source "$completion"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _morvane_cli
        printf '%s\n' "${COMPREPLY[@]}" | sort
    )
}
expect() {
    local what="$1" expected="$2"
    shift 2
    local got
    got="$(complete_words "$@")"
    [ "$got" = "$expected" ] || fail "$what: offers $(echo "$got" | tr '\n' ' ')"
}

completed_options="$( (complete_words morvane-cli encrypt - ; complete_words morvane-cli decrypt -) | sort -u | grep -v '^--$')"
[ "$completed_options" = "$help_options" ] ||
    fail "the completion offers other options than --help: $(diff <(echo "$completed_options") <(echo "$help_options") | tr '\n' ' ')"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
touch plan.txt plan.enc -- -x
mkdir sealed
expect "the commands" "$(printf '%s\n' --help --version decrypt encrypt help verify version)" \
    morvane-cli ""
expect "a command begun" "encrypt" morvane-cli en
expect "verify takes no option that writes" \
    "$(printf '%s\n' -- --help --password-file --password-stdin --quiet --threads --version -h -q)" \
    morvane-cli verify plan.enc -
expect "--restore-names for decrypt" "--restore-names" morvane-cli decrypt plan.enc --res
expect "no --restore-names for encrypt" "" morvane-cli encrypt plan.txt --res
expect "a file after -o" "$(printf '%s\n' plan.enc plan.txt)" morvane-cli encrypt plan.txt -o pl
expect "a folder after --output" "sealed" morvane-cli encrypt plan.txt --output se
expect "a file after --password-file=" "--password-file=plan.txt" morvane-cli encrypt plan.txt --password-file=plan.t
# bash splits a word at "=" (COMP_WORDBREAKS): --password-file=plan.t comes
# as three words, and with the cursor just after the "=", the "=" is the
# word at the cursor.
expect "a file after --password-file= as bash splits it" "plan.txt" \
    morvane-cli encrypt plan.txt --password-file = plan.t
expect "any file right after --password-file=" "$(printf '%s\n' -x plan.enc plan.txt sealed | sort)" \
    morvane-cli encrypt plan.txt --password-file =
expect "a folder after --output= as bash splits it" "sealed" morvane-cli encrypt plan.txt --output = se
expect "nothing after --threads=" "" morvane-cli encrypt plan.txt --threads =
expect "nothing after --threads" "" morvane-cli encrypt plan.txt --threads ""
expect "files as FILE" "$(printf '%s\n' plan.enc plan.txt)" morvane-cli encrypt pl
expect "after -- a word with - is a file" "-x" morvane-cli encrypt -- -
expect "containers and folders first for decrypt" "$(printf '%s\n' plan.enc sealed)" morvane-cli decrypt ""
expect "containers first for verify" "plan.enc" morvane-cli verify -q pl
expect "any file where no container is" "-x" morvane-cli decrypt -- -
expect "the command after an option" "encrypt" morvane-cli --force enc
expect "the command after options and their values" "decrypt" \
    morvane-cli -q -o back --password-file = key --threads 2 -qfo x dec
expect "options of the command that comes after options" "" morvane-cli --force encrypt plan.txt --res
expect "a value of an option before the command is no command" "" \
    morvane-cli -o decrypt encrypt plan.txt --res
exit "$failed"
