# bash completion for twolink                                   -*- shell-script -*-
# The commands, their shapes and directions, the program's options and Qt's window options, and
# file names for the window. Needs nothing of the bash-completion package but its loader.

_twolink()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local own='-h --help --help-all -v --version --'
    local qt='-platform -platformpluginpath -platformtheme -plugin -style -stylesheet -display -reverse'
    COMPREPLY=()

    # The words before the cursor: the first that is neither an option nor an option's value is the
    # command (solve, trace) or the window's file; a "--" ends the options.
    local i word first= at=0 ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended && $word == -- ]]; then
            ended=1
        elif [[ -z $ended && $word == -?* ]]; then
            case ${word#-} in
                -platform | platform | -platformpluginpath | platformpluginpath | -platformtheme | \
                    platformtheme | -plugin | plugin | -style | style | -stylesheet | stylesheet | \
                    -display | display)
                    ((i++)) ;;
            esac
        else
            first=$word at=$i
            break
        fi
    done

    if [[ -z $first ]]; then
        case ${prev#-} in
            -platform | platform)
                COMPREPLY=($(compgen -W 'xcb wayland offscreen minimal vnc eglfs linuxfb' -- "$cur"))
                return ;;
            -style | style)
                COMPREPLY=($(compgen -W 'Fusion Windows' -- "$cur"))
                return ;;
            -platformpluginpath | platformpluginpath)
                compopt -o filenames
                mapfile -t COMPREPLY < <(compgen -d -- "$cur")
                return ;;
            -stylesheet | stylesheet)
                compopt -o filenames
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                return ;;
            -platformtheme | platformtheme | -plugin | plugin | -display | display)
                [[ -z $ended ]] && return ;;
        esac
        if [[ -z $ended && $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$own $qt" -- "$cur"))
        else
            compopt -o filenames
            COMPREPLY=($(compgen -W 'solve trace' -- "$cur"))
            mapfile -t -O ${#COMPREPLY[@]} COMPREPLY < <(compgen -f -- "$cur")
        fi
        return
    fi

    # The window opens one file.
    [[ $first == solve || $first == trace ]] || return

    # After the command: its own options up to a "--", then numbers, which have no completion.
    for ((i = at + 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && ended=1
    done
    if [[ -z $ended && $cur == -* && $cur != -[0-9]* ]]; then
        COMPREPLY=($(compgen -W "$own" -- "$cur"))
        return
    fi
    if [[ $first == trace ]]; then
        # The operands so far, options left out: the shape first; an arc's direction seventh.
        local operands=0 shape= seen_end=
        for ((i = at + 1; i < COMP_CWORD; i++)); do
            word=${COMP_WORDS[i]}
            if [[ -z $seen_end && $word == -- ]]; then
                seen_end=1
            elif [[ -n $seen_end || $word != -[!0-9]* ]]; then
                ((operands++ == 0)) && shape=$word
            fi
        done
        if ((operands == 0)); then
            COMPREPLY=($(compgen -W 'line arc' -- "$cur"))
        elif [[ $shape == arc ]] && ((operands == 6)); then
            COMPREPLY=($(compgen -W '0 1 up down' -- "$cur"))
        fi
    fi
} &&
    complete -F _twolink twolink

# ex: filetype=sh
