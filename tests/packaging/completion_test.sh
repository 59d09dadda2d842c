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
# last word) → the replies. Bash splits "=" off into words of its own
# (COMP_WORDBREAKS), so "--to=p" typed comes as "--to = p", and "--to="
# with the cursor after it as "--to ="; where "=" is no word break, it
# comes whole. Bash replaces only what follows the last "=" it split at.
drive_letters="A=|B=|D=|E=|F=|G=|H=|I=|J=|K=|L=|M=|N=|O=|P=|Q=|R=|S=|T=|U=|V=|W=|X=|Y="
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
    "vyne-render --compression _"   "deflate|g4|none"
    "vyne-render --com = d"         "deflate"
    "vyne-render --compression=n"   "--compression=none"
    "vyne-render --output-dir _"    "in box"
    "vyne-render --p"               "--pages"
    "vyne-render CHART.DAT c"       "chart.png"
    "vyne-render -"                 ""
    "vyne-render -- --p"            ""
    "vyne-render -- C"              "CHART.DAT"
    "vyne-encode --"                "--fit|--help|--page|--version"
    "vyne-encode --page _"          ""
    "vyne-encode in+box/L"          "in box/LETTER.DAT"
    # --opt=value, split at "=" and whole
    "vyne-render --to ="            "pbm|pdf|png|tif"
    "vyne-render --to = p"          "pbm|pdf|png"
    "vyne-render --to=p"            "--to=pbm|--to=pdf|--to=png"
    "vyne-render --t = pn"          "png"
    "vyne-render --format ="        "1|2|3"
    "vyne-render --format=2"        "--format=2"
    "vyne-render --output-dir = i"  "in box"
    "vyne-render --output-dir=i"    "--output-dir=in box/"
    "vyne-render --to = png C"      "CHART.DAT"
    "vyne-render --to=png c"        "chart.png"
    "vyne-encode --page ="          ""
    "vyne-encode --page = 2"        ""
    "vyne-encode --page=2"          ""
    # --drive LETTER=DIR: the letters (A to Y but C, in the case typed), then
    # directories
    "vyne --drive _"                "$drive_letters"
    "vyne --drive b"                "b="
    "vyne --drive c"                ""
    "vyne --drive C=i"              ""
    "vyne --drive A ="              "in box"
    "vyne --drive ="                "$drive_letters"
    "vyne --drive=A=i"              "--drive=A=in box/"
    "vyne --drive A=in+box/ C"      "CHART.DAT"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    line=${cases[i]}
    read -ra words <<<"$line"
    [[ ${words[-1]} == _ ]] && words[-1]=""
    words=("${words[@]//+/ }")
    expect_equal "[$line]" "$(complete_line "${words[@]}")" "${cases[i + 1]}"
done

# --jobs offers 1 to the number of cores, as --jobs N or --jobs=N.
cores=$(nproc)
expect_equal "[vyne-render --jobs = 1]" "$(complete_line vyne-render --jobs = 1)" \
    "$(seq 1 "$cores" | grep '^1' | sort | paste -sd '|')"
expect_equal "[vyne-render --jobs=$cores]" "$(complete_line vyne-render "--jobs=$cores")" \
    "$(seq 1 "$cores" | grep "^$cores" | sed 's/^/--jobs=/' | sort | paste -sd '|')"

# Every option a program's --help names is offered.
for name in "${!programs[@]}"; do
    offered=$(complete_line "$name" "--")
    for option in $(help_options "${programs[$name]}"); do
        [[ "|$offered|" == *"|$option|"* ]] || fail "$name: --help names $option, completion does not"
    done
done
finish
