# bash completion for morvane-cli: the command first, then its options and
# files. An option's value is a file or folder (-o, --password-file, also
# as --name=VALUE) or a number (--threads, nothing to offer); after -- every
# word is a file. Keep the options in step with morvane-cli --help.
_morvane_cli() {
    local current="${COMP_WORDS[COMP_CWORD]}"
    local previous="${COMP_WORDS[COMP_CWORD - 1]}"
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "encrypt decrypt verify help version --help --version" -- "$current")
        return
    fi
    local word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [ "$word" = "--" ]; then
            mapfile -t COMPREPLY < <(compgen -f -- "$current")
            return
        fi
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
    -*)
        local options="--password-file --password-stdin --threads -q --quiet -h --help --version --"
        case "${COMP_WORDS[1]}" in
        encrypt) options="-o --output -f --force $options" ;;
        decrypt) options="-o --output -f --force --restore-names $options" ;;
        esac
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
        ;;
    esac
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
}
complete -o filenames -F _morvane_cli morvane-cli
