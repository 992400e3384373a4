# Bash completion for the loudspeaker design programs: vortamen, selvaran,
# morvelin and pellanor.
#
# Nothing here lists an option: the program being completed is asked.
# - Its --help gives the options (lines "  --name[=VALUE]  text" or
#   "  -x, --name[=VALUE]  text"), on its usage line the words it takes after
#   the options (such as the "d" of "[d]"), and under "Subcommands" the
#   subcommands a first argument may name.
# - After a subcommand's name, the subcommand's own --help
#   ("PROGRAM SUBCOMMAND --help") gives its options, and a word IN, FILE or
#   PATH of its usage line ("convert IN") a file it takes.
# - An option's values come from the program's own answer to the option with
#   no value, which names them as "a|b|c". An option that names no values
#   takes a path when its value is one: a folder for a DIR, a file for a FILE,
#   PATH or FRD (a measurement file, "FRD[,ZMA]"); other values (numbers,
#   letters) are not completed.
# A subcommand's option takes its value after "=" or as the next word.
# Works with or without the bash-completion package.

# Prints the options of the command given as arguments (the program, or the
# program and a subcommand), one "name value-name" pair a line (the value name
# is empty for an option without a value).
_loudspeaker_suite_options() {
    local line
    while IFS= read -r line; do
        if [[ $line =~ ^\ {1,4}(-[[:alnum:]],\ +)?(--[[:alnum:]][[:alnum:]-]*)(=([[:upper:]]+))? ]]; then
            printf '%s %s\n' "${BASH_REMATCH[2]}" "${BASH_REMATCH[4]}"
            [[ -n ${BASH_REMATCH[1]} ]] && printf '%s \n' "${BASH_REMATCH[1]%%,*}"
        fi
    done < <("$@" --help 2>/dev/null </dev/null)
}

# Prints the words of the usage line that stand for themselves: lower-case
# words after the program's name, "options" excepted ("Usage: selvaran
# [options] [d]" gives "d").
_loudspeaker_suite_words() {
    local usage word
    usage=$("$1" --help 2>/dev/null </dev/null | grep -m1 '^Usage:')
    local -a words
    read -ra words <<<"${usage#Usage:}"
    for word in "${words[@]:1}"; do
        word=${word//[\[\]]/}
        [[ $word =~ ^[[:lower:]][[:lower:][:digit:]-]*$ && $word != options ]] || continue
        printf '%s\n' "$word"
    done
}

# True when the subcommand (the arguments: the program and the subcommand)
# takes a file as a word: a word IN, FILE or PATH of its usage line that is
# not an option's value ("Usage: vortamen convert IN --output=OUT [options]").
_loudspeaker_suite_takes_file() {
    local usage word
    usage=$("$@" --help 2>/dev/null </dev/null | grep -m1 '^Usage:')
    local -a words
    read -ra words <<<"${usage#Usage:}"
    for word in "${words[@]:2}"; do
        [[ $word == IN || $word == FILE || $word == PATH ]] && return 0
    done
    return 1
}

# Prints the program's subcommands: the names that begin the lines of the
# "Subcommands" part of its --help.
_loudspeaker_suite_subcommands() {
    local line inside=
    while IFS= read -r line; do
        if [[ $line == Subcommands* ]]; then
            inside=1
        elif [[ -n $inside ]]; then
            [[ -z $line ]] && break
            [[ $line =~ ^\ \ ([[:lower:]][[:lower:][:digit:]-]*)(\ |$) ]] && printf '%s\n' "${BASH_REMATCH[1]}"
        fi
    done < <("$1" --help 2>/dev/null </dev/null)
}

# Prints the values the command (the arguments but the last) names for an
# option (the last argument) given without one.
_loudspeaker_suite_values() {
    local option=${!#}
    local answer
    answer=$("${@:1:$#-1}" "$option=" 2>&1 >/dev/null </dev/null)
    [[ $answer =~ ([[:alnum:]_-]+(\|[[:alnum:]_-]+)+) ]] || return 0
    printf '%s\n' "${BASH_REMATCH[1]//|/$'\n'}"
}

# Adds to COMPREPLY the values of `option` of the command (the arguments after
# the first three) that begin with `value`, each after `lead`; `meta` is the
# option's value name.
_loudspeaker_suite_complete_value() {
    local option=$1 meta=$2 value=$3 lead=$4
    shift 4
    local values candidate
    values=$(_loudspeaker_suite_values "$@" "$option")
    if [[ -n $values ]]; then
        while IFS= read -r candidate; do
            [[ $candidate == "$value"* ]] && COMPREPLY+=("$lead$candidate")
        done <<<"$values"
        return 0
    fi
    local kind
    case $meta in
        DIR) kind=-d ;;
        FILE | PATH | FRD) kind=-f ;;
        *) return 0 ;;
    esac
    compopt -o filenames 2>/dev/null
    while IFS= read -r candidate; do
        [[ -n $candidate ]] && COMPREPLY+=("$lead$candidate")
    done < <(compgen "$kind" -- "$value")
}

_loudspeaker_suite() {
    local program=${COMP_WORDS[0]}
    [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
    # The word being completed, taken from the line itself: bash splits
    # "--adapter=ega" at the "=" when "=" is one of its word breaks.
    local line=${COMP_LINE:0:COMP_POINT}
    local word=${line##*[[:space:]]}
    COMPREPLY=()
    local -a earlier
    read -ra earlier <<<"${line%"$word"}"

    # After a subcommand's name, its own options.
    local -a command=("$program")
    local sub
    if ((${#earlier[@]} >= 2)); then
        while IFS= read -r sub; do
            [[ $sub == "${earlier[1]}" ]] && command+=("$sub") && break
        done < <(_loudspeaker_suite_subcommands "$program")
    fi
    local subcommand=${command[1]-}
    # No option after "--", and nothing at all after a subcommand's.
    local w ended=
    for w in "${earlier[@]:1}"; do
        [[ $w == -- ]] && ended=1
    done
    [[ -n $ended && (-n $subcommand || $word == -*) ]] && return 0

    local name meta
    if [[ $word == --*=* ]]; then
        local option=${word%%=*} lead=
        # Without "=" among the word breaks, bash replaces the whole word.
        [[ $COMP_WORDBREAKS == *=* ]] || lead=$option=
        while read -r name meta; do
            [[ $name == "$option" ]] && break
        done < <(_loudspeaker_suite_options "${command[@]}")
        [[ $name == "$option" && -n $meta ]] || return 0
        _loudspeaker_suite_complete_value "$option" "$meta" "${word#*=}" "$lead" "${command[@]}"
        return 0
    fi

    # A subcommand's option given as "--name" takes the next word as its value.
    local previous=${earlier[${#earlier[@]}-1]-}
    if [[ -n $subcommand && ${#earlier[@]} -ge 3 && $previous == --* && $previous != *=* &&
        $word != --* ]]; then
        while read -r name meta; do
            [[ $name == "$previous" ]] && break
        done < <(_loudspeaker_suite_options "${command[@]}")
        if [[ $name == "$previous" && -n $meta ]]; then
            _loudspeaker_suite_complete_value "$previous" "$meta" "$word" "" "${command[@]}"
            return 0
        fi
    fi

    if [[ $word == -* ]]; then
        while read -r name meta; do
            if [[ -n $meta ]]; then
                [[ $name= == "$word"* ]] && COMPREPLY+=("$name=")
            else
                [[ $name == "$word"* ]] && COMPREPLY+=("$name")
            fi
        done < <(_loudspeaker_suite_options "${command[@]}")
        # An option that takes a value goes on with it: no space after "=".
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi

    # A subcommand takes no words but its options, and the file its usage
    # line names.
    local candidate
    if [[ -n $subcommand ]]; then
        _loudspeaker_suite_takes_file "${command[@]}" || return 0
        compopt -o filenames 2>/dev/null
        while IFS= read -r candidate; do
            [[ -n $candidate ]] && COMPREPLY+=("$candidate")
        done < <(compgen -f -- "$word")
        return 0
    fi
    # The first argument may name a subcommand.
    if ((${#earlier[@]} == 1)); then
        while IFS= read -r candidate; do
            [[ -n $candidate && $candidate == "$word"* ]] && COMPREPLY+=("$candidate")
        done < <(_loudspeaker_suite_subcommands "$program")
    fi
    # The usage line's words are the first argument after the options.
    ended=
    for w in "${earlier[@]:1}"; do
        [[ -n $ended || $w != -* ]] && return 0
        [[ $w == -- ]] && ended=1
    done
    while IFS= read -r candidate; do
        [[ -n $candidate && $candidate == "$word"* ]] && COMPREPLY+=("$candidate")
    done < <(_loudspeaker_suite_words "$program")
    return 0
}

complete -F _loudspeaker_suite vortamen selvaran morvelin pellanor
