#!/usr/bin/env bash
# The start every entry script shares. Sourced: it sources the function files of scripts/ and
# defines enter_repository, which an entry script calls before anything else.

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screen-env.sh"

# Makes this repository the working folder and exports it as ORVANEL_ROOT, sets up the machine
# (setup_machine) and chooses the build tree (use_build_tree). An entry script started by another
# one for the same repository skips the set-up: the first one has exported its results.
enter_repository() {
    local root set_up=0
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ "${ORVANEL_ROOT:-}" = "$root" ] && [ -n "${JPEG_PREFIX:-}" ] &&
        [ -n "${JPEG_SOURCE_DIR:-}" ]; then
        set_up=1
    fi
    export ORVANEL_ROOT=$root
    cd "$ORVANEL_ROOT" || return
    [ "$set_up" -eq 1 ] || setup_machine
    use_build_tree
}
