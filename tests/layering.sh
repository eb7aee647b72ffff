#!/usr/bin/env bash
# Every arrow runs down: each folder includes only the folders below it. The presentation
# (platform/qt/) is included only by itself, by the one place that starts it
# (shell/main.cpp) and by the benchmarks, which start it and time its widgets.
cd "$(dirname "$0")/.."

# folder: the folders its includes may name
allowed=(
    "platform/core:platform/core"
    "platform:platform platform/core"
    "platform/qt:platform platform/core platform/qt"
    "resources:resources platform"
    "engine:engine platform/core resources"
    "files:files engine platform/core"
    "panes:panes engine platform platform/core resources"
    "shell:shell files panes engine platform platform/core resources"
    "cli:cli files engine platform/core resources"
    "bench:bench shell files panes engine platform platform/core platform/qt resources tests/support"
)

# The folder an include names: platform/*.h is "platform", platform/qt/x.h "platform/qt".
folder_of() {
    local path=$1
    case "$path" in
    platform/core/* | platform/qt/* | tests/support/*) echo "${path%/*}" | cut -d/ -f1-2 ;;
    platform/*) echo platform ;;
    *) echo "${path%%/*}" ;;
    esac
}

# The files of a folder itself: platform's own headers, not those of its subfolders.
files_of() {
    if [[ $1 == platform ]]; then
        find platform -maxdepth 1 -name '*.h'
    else
        find "$1" \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \)
    fi
}

failed=0
for rule in "${allowed[@]}"; do
    folder=${rule%%:*}
    read -r -a may <<<"${rule#*:}"
    while read -r file; do
        for included in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
            target=$(folder_of "$included")
            [[ " ${may[*]} " == *" $target "* ]] && continue
            [[ $file == shell/main.cpp && $target == platform/qt ]] && continue
            echo "$file includes $included: $folder/ may include only ${may[*]}"
            failed=1
        done
    done < <(files_of "$folder")
done
[[ $failed -eq 0 ]] && echo "layering: every include runs down"
exit $failed
