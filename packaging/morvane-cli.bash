# bash completion for morvane-cli: the commands first, then the options
# and files; an option's value is a file, a folder or a number.
_morvane_cli() {
    local current="${COMP_WORDS[COMP_CWORD]}"
    local previous="${COMP_WORDS[COMP_CWORD - 1]}"
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "encrypt decrypt verify --help --version" -- "$current")
        return
    fi
    case "$previous" in
    -o | --password-file)
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
        return
        ;;
    --threads)
        return
        ;;
    esac
    if [[ "$current" == -* ]]; then
        local options="-o --force --password-file --password-stdin --threads --help --"
        [ "${COMP_WORDS[1]}" = verify ] && options="--password-file --password-stdin --threads --help --"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
}
complete -o filenames -F _morvane_cli morvane-cli
