# bash completion for morvane-cli: the command, then its options and files;
# options may come before the command too. An option's value is a file or
# folder (-o, --password-file, also as --name=VALUE) or a number (--threads,
# nothing to offer); after -- every word is a file. decrypt and verify offer
# the containers (NAME.enc, 已加密_NAME) and folders where there are any.
# Keep the options in step with morvane-cli --help.

# Whether the option takes the next word as its value.
_morvane_cli_takes_value() {
    case "$1" in
    -o | --output | --password-file | --threads | -[fq]*o) return 0 ;;
    esac
    return 1
}

# The files that may follow the command.
_morvane_cli_files() {
    local command="$1" current="$2" name
    local -a all=() containers=()
    mapfile -t all < <(compgen -f -- "$current")
    if [ "$command" = decrypt ] || [ "$command" = verify ]; then
        local found=0
        for name in "${all[@]}"; do
            case "${name##*/}" in
            *.enc | 已加密_*)
                containers+=("$name")
                found=1
                ;;
            *) [ -d "$name" ] && containers+=("$name") ;;
            esac
        done
        if [ "$found" -eq 1 ]; then
            COMPREPLY=("${containers[@]}")
            return
        fi
    fi
    COMPREPLY=("${all[@]}")
}

_morvane_cli() {
    local current="${COMP_WORDS[COMP_CWORD]}"
    local previous="${COMP_WORDS[COMP_CWORD - 1]}"
    # bash splits --name=VALUE at the "=" (COMP_WORDBREAKS): the option is
    # then the word before the "=", and the value what follows it.
    if [ "$current" = "=" ]; then
        current=""
    elif [ "$previous" = "=" ] && [ "$COMP_CWORD" -ge 2 ]; then
        previous="${COMP_WORDS[COMP_CWORD - 2]}"
    fi

    # The command is the first word that is neither an option nor an
    # option's value.
    local command="" word i=1
    while [ "$i" -lt "$COMP_CWORD" ]; do
        word="${COMP_WORDS[i]}"
        if [ "$word" = "--" ]; then
            _morvane_cli_files "$command" "$current"
            return
        fi
        if [ -z "$command" ] && [ "${word#-}" = "$word" ] && [ "$word" != "=" ]; then
            command="$word"
        elif [ -z "$command" ] && _morvane_cli_takes_value "$word"; then
            [ "${COMP_WORDS[i + 1]}" = "=" ] && i=$((i + 1))
            i=$((i + 1))
        fi
        i=$((i + 1))
    done
    case "$previous" in
    -o | --output | --password-file)
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
        return
        ;;
    --threads)
        COMPREPLY=()
        return
        ;;
    esac
    case "$current" in
    --output=* | --password-file=*)
        local name="${current%%=*}="
        mapfile -t COMPREPLY < <(compgen -f -P "$name" -- "${current#*=}")
        return
        ;;
    esac
    if [ -z "$command" ]; then
        mapfile -t COMPREPLY < <(compgen -W "encrypt decrypt verify help version --help --version" -- "$current")
        return
    fi
    case "$current" in
    -*)
        local options="--password-file --password-stdin --threads -q --quiet -h --help --version --"
        case "$command" in
        encrypt) options="-o --output -f --force --suffix $options" ;;
        decrypt) options="-o --output -f --force --restore-names --suffix $options" ;;
        esac
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
        ;;
    esac
    _morvane_cli_files "$command" "$current"
}
complete -o filenames -F _morvane_cli morvane-cli
