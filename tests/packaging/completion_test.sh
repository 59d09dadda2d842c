#!/usr/bin/env bash
# The bash completion, as bash calls it: the words of the line so far, the
# replies it offers. Run in a directory of a few files made here.
# Usage: completion_test.sh COMPLETION VYNE VYNE_RENDER VYNE_ENCODE
set -uo pipefail
source "$(dirname "$0")/check.sh"
completion=$1
declare -A programs=([vyne]=$2 [vyne-render]=$3 [vyne-encode]=$4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir "in box" && touch "CHART.DAT" "chart.png" "in box/LETTER.DAT"

source "$completion"
# complete WORD... : the replies, sorted, one line, for the last word.
complete_line() {
    local command=$1 function
    function=$(complete -p "$command" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    "$function" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|'
}

# line (words separated by spaces, "+" a space within a word, "_" an empty
# last word) → the replies
cases=(
    "vyne --w"                      "--window"
    "vyne --"                       "--drive|--help|--version|--window"
    "vyne C"                        "CHART.DAT"
    "vyne _"                        "CHART.DAT|chart.png|in box"
    "vyne --drive A=i"              "A=in box/"
    "vyne --drive A = i"            "in box"
    "vyne --drive = b = i"          "in box"
    "vyne-render --to _"            "pbm|pdf|png|tif"
    "vyne-render --to p"            "pbm|pdf|png"
    "vyne-render --format _"        "1|2|3"
    "vyne-render --output-dir _"    "in box"
    "vyne-render --p"               "--pages"
    "vyne-render CHART.DAT c"       "chart.png"
    "vyne-render -"                 ""
    "vyne-encode --"                "--fit|--help|--page|--version"
    "vyne-encode --page _"          ""
    "vyne-encode in+box/L"          "in box/LETTER.DAT"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    line=${cases[i]}
    read -ra words <<<"$line"
    [[ ${words[-1]} == _ ]] && words[-1]=""
    words=("${words[@]//+/ }")
    expect_equal "[$line]" "$(complete_line "${words[@]}")" "${cases[i + 1]}"
done

# Every option a program's --help names is offered.
for name in "${!programs[@]}"; do
    offered=$(complete_line "$name" "--")
    for option in $(help_options "${programs[$name]}"); do
        [[ "|$offered|" == *"|$option|"* ]] || fail "$name: --help names $option, completion does not"
    done
done
finish
