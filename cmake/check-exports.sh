#!/usr/bin/env bash
# check-exports.sh LIBRARY FOLDER...: fails, naming them, when LIBRARY exports a symbol whose outermost name (its
# namespace, class or function) is no name declared in the headers below the folders. A name that stands only in a
# comment, a string or an #include line declares nothing. The headers use the standard library, but its names are no
# part of ours.
set -euo pipefail
library=$1
shift

# The identifiers of the headers' code.
public_names() {
    find "$@" -name '*.h' -print0 | sort -z | while IFS= read -r -d '' header; do
        g++ -fpreprocessed -dD -E -P -x c++ "$header" 2>/dev/null
    done | grep -v '^[[:space:]]*#[[:space:]]*include' | sed -E 's/"([^"\\]|\\.)*"//g' |
        grep -oE '[A-Za-z_][A-Za-z0-9_]*' | LC_ALL=C sort -u | tr '\n' ' '
}

nm -D --defined-only "$library" | awk '{ print $NF }' | c++filt |
    sed -E 's/^(typeinfo name|typeinfo|vtable|VTT|guard variable|construction vtable|(non-)?virtual thunk to) (for )?//' |
    awk -v names="$(public_names "$@")" '
        BEGIN { split(names, list, " "); for (i in list) known[list[i]] = 1; delete known["std"] }
        # The type information of a function type, "R (A)", is made for the sanitizers and names nothing.
        / \(/ && !/^[^(]*[A-Za-z0-9_>]\(/ { next }
        {
            name = $0
            sub(/-in-.*/, "", name)
            sub(/[(<].*/, "", name)
            count = split(name, words, " ")
            split(words[count], parts, "::")
            if (!(parts[1] in known)) { print "exported but not public: " $0; leaks++ }
        }
        END { exit leaks > 0 }'
