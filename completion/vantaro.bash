# bash completion for vantaro and vantaro-sim: their options, the values an
# option takes, and the serial devices after --port.

_vantaro_serial_devices()
{
    local d
    for d in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/rfcomm*; do
        [[ -c $d ]] && printf '%s\n' "$d"
    done
}

_vantaro()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -p | --port)
            COMPREPLY=($(compgen -W "$(_vantaro_serial_devices)" -- "$cur"))
            [[ $cur == ./* || $cur == /tmp/* ]] && _filedir
            return
            ;;
        --wakeup)
            COMPREPLY=($(compgen -W 'auto native break' -- "$cur"))
            return
            ;;
        --family)
            COMPREPLY=($(compgen -W '1C0 1J0' -- "$cur"))
            return
            ;;
        --fault)
            COMPREPLY=($(compgen -W 'silent-from= corrupt= wrong-title= bad-end=
                oversize= no-wakeup' -- "$cur"))
            [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
            return
            ;;
        --latency)
            COMPREPLY=($(compgen -W 'syncAfterAddress= keyByte= complement= nextByte=
                blockStart=' -- "$cur"))
            [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
            return
            ;;
        --trace | --eeprom | --sim-trace | --report | --timing | --link | --replay)
            _filedir
            return
            ;;
        --login | --sim-login | --doors | --silence)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        # The options are the ones the program's own --help lists.
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    [[ ${1##*/} == vantaro-compare ]] && _filedir out
} &&
    complete -F _vantaro vantaro vantaro-sim vantaro-compare
