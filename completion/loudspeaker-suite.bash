# Bash completion for the loudspeaker design programs: vortamen, selvaran,
# morvelin and pellanor.
#
# Nothing here lists an option: the program being completed is asked.
# - Its --help gives the options (lines "  --name[=VALUE]  text" or
#   "  -x, --name[=VALUE]  text") and, on its usage line, the words it takes
#   after the options (such as the "d" of "[d]").
# - An option's values come from the program's own answer to the option with
#   no value, which names them as "a|b|c". An option that names no values
#   takes a path: a folder for a DIR, a file otherwise.
# Works with or without the bash-completion package.

# Prints the program's options, one "name value-name" pair a line (the value
# name is empty for an option without a value).
_loudspeaker_suite_options() {
    local line
    while IFS= read -r line; do
        if [[ $line =~ ^\ {1,4}(-[[:alnum:]],\ +)?(--[[:alnum:]][[:alnum:]-]*)(=([[:upper:]]+))? ]]; then
            printf '%s %s\n' "${BASH_REMATCH[2]}" "${BASH_REMATCH[4]}"
            [[ -n ${BASH_REMATCH[1]} ]] && printf '%s \n' "${BASH_REMATCH[1]%%,*}"
        fi
    done < <("$1" --help 2>/dev/null </dev/null)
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

# Prints the values the program names for an option given without one.
_loudspeaker_suite_values() {
    local answer
    answer=$("$1" "$2=" 2>&1 >/dev/null </dev/null)
    [[ $answer =~ ([[:alnum:]_-]+(\|[[:alnum:]_-]+)+) ]] || return 0
    printf '%s\n' "${BASH_REMATCH[1]//|/$'\n'}"
}

_loudspeaker_suite() {
    local program=${COMP_WORDS[0]}
    [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
    # The word being completed, taken from the line itself: bash splits
    # "--adapter=ega" at the "=" when "=" is one of its word breaks.
    local line=${COMP_LINE:0:COMP_POINT}
    local word=${line##*[[:space:]]}
    COMPREPLY=()

    if [[ $word == --*=* ]]; then
        local option=${word%%=*} value=${word#*=} lead=
        # Without "=" among the word breaks, bash replaces the whole word.
        [[ $COMP_WORDBREAKS == *=* ]] || lead=$option=
        local name meta
        while read -r name meta; do
            [[ $name == "$option" ]] && break
        done < <(_loudspeaker_suite_options "$program")
        [[ $name == "$option" && -n $meta ]] || return 0
        local values
        values=$(_loudspeaker_suite_values "$program" "$option")
        local candidate
        if [[ -n $values ]]; then
            while IFS= read -r candidate; do
                [[ $candidate == "$value"* ]] && COMPREPLY+=("$lead$candidate")
            done <<<"$values"
        else
            compopt -o filenames 2>/dev/null
            local kind=-f
            [[ $meta == DIR ]] && kind=-d
            while IFS= read -r candidate; do
                [[ -n $candidate ]] && COMPREPLY+=("$lead$candidate")
            done < <(compgen "$kind" -- "$value")
        fi
        return 0
    fi

    local name meta
    if [[ $word == -* ]]; then
        while read -r name meta; do
            if [[ -n $meta ]]; then
                [[ $name= == "$word"* ]] && COMPREPLY+=("$name=")
            else
                [[ $name == "$word"* ]] && COMPREPLY+=("$name")
            fi
        done < <(_loudspeaker_suite_options "$program")
        # An option that takes a value goes on with it: no space after "=".
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi

    # The usage line's words are the first argument after the options.
    local -a earlier
    read -ra earlier <<<"${line%"$word"}"
    local w ended=
    for w in "${earlier[@]:1}"; do
        [[ -n $ended || $w != -* ]] && return 0
        [[ $w == -- ]] && ended=1
    done
    local candidate
    while IFS= read -r candidate; do
        [[ -n $candidate && $candidate == "$word"* ]] && COMPREPLY+=("$candidate")
    done < <(_loudspeaker_suite_words "$program")
    return 0
}

complete -F _loudspeaker_suite vortamen selvaran morvelin pellanor
