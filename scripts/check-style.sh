#!/usr/bin/env bash
# Fails when a tracked C or C++ source deviates from .clang-format, or when a tracked shell script
# draws a shellcheck warning; prints what deviates. ./test.sh runs it first.
set -euo pipefail
cd "$(dirname "$0")/.."

# Tracked files that are there (one being deleted is not checked).
tracked_files() {
    local file
    git ls-files "$@" | while IFS= read -r file; do
        [ -f "$file" ] && printf '%s\n' "$file"
    done
}

# Shell scripts: by their name, or by a first line that starts sh or bash (.ci/run).
shell_scripts() {
    local file
    tracked_files | while IFS= read -r file; do
        case $file in
        *.sh) printf '%s\n' "$file" ;;
        *) head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$' && printf '%s\n' "$file" ;;
        esac
    done
}

status=0
mapfile -t sources < <(tracked_files -- '*.c' '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}" || status=1
mapfile -t scripts < <(shell_scripts)
shellcheck -S warning "${scripts[@]}" || status=1
if [ "$status" -ne 0 ]; then
    echo "check-style: the files above deviate (clang-format -i FILE formats a source)" >&2
fi
exit "$status"
