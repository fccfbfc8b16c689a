#!/usr/bin/env bash
# Fails when a Windows executable needs more than Windows 2000 SP4 offers: a newer PE header
# version, a DLL that is not part of Windows 2000, or an imported function that it lacks.
# Usage: scripts/check-imports.sh EXE...   (exit 0: loadable; 1: offending imports; 2: cannot check)
#
# Functions of the system DLLs: the mingw-w64 headers decide. Every imported name is referenced
# from a generated C file compiled with _WIN32_WINNT/WINVER/_WIN32_IE set to Windows 2000; a name
# the headers hide at that version (or do not declare at all) fails to compile and is reported.
# msvcrt.dll has no versioned headers, and mingw-w64's libmsvcrt.a lists the exports of far newer
# Windows. Windows XP's msvcrt.dll (file version 7.0.2600) was built from the Visual C++ 7.0
# runtime, and on NT msvcrt40.dll forwards to the system msvcrt.dll: so an msvcrt import passes
# when mingw-w64's import library for msvcr70.dll or for msvcrt40.dll has it. Names that only
# msvcr70.dll has are noted, since Windows 2000's older msvcrt.dll is not proven to export them.
set -euo pipefail
export LC_ALL=C # byte order for sort and comm; ASCII compiler messages

readonly TARGET=i686-w64-mingw32
readonly OLDEST_WINNT=0x0500 # Windows 2000
readonly OLDEST_IE=0x0500    # Internet Explorer 5.0x, as Windows 2000 ships it
readonly OLDEST_MAJOR=5 OLDEST_MINOR=0
# The DLLs a Windows 2000 SP4 installation has in its system folder that such a program links to.
readonly SYSTEM_DLLS=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll \
mpr.dll msi.dll msimg32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll rpcrt4.dll shell32.dll \
shlwapi.dll user32.dll version.dll winmm.dll winspool.drv ws2_32.dll wsock32.dll "
readonly HEADERS="winsock2.h windows.h commctrl.h commdlg.h shellapi.h shlobj.h shlwapi.h
    mmsystem.h imm.h tlhelp32.h winternl.h sddl.h aclapi.h msi.h msiquery.h"

die() {
    echo "check-imports: $*" >&2
    exit 2
}

[ "$#" -gt 0 ] || die "usage: $0 EXE..."
for tool in "$TARGET-objdump" "$TARGET-nm" "$TARGET-gcc"; do
    command -v "$tool" >/dev/null || die "$tool not found"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The names an import library makes importable, one a line, as the DLL exports them.
import_library_names() {
    local library
    library=$("$TARGET-gcc" -print-file-name="$1")
    [ -f "$library" ] || die "import library $1 not found"
    "$TARGET-nm" "$library" 2>/dev/null | awk '
        $2 == "I" && substr($3, 1, 6) == "__imp_" {
            name = substr($3, 7)
            if (substr(name, 1, 1) != "?") name = substr(name, 2)   # C names carry an underscore
            sub(/@[0-9]+$/, "", name)                               # stdcall argument size
            print name
        }' | sort -u
}

import_library_names libmsvcrt40.a >"$work/msvcrt40"
import_library_names libmsvcr70.a >"$work/msvcr70"
if [ ! -s "$work/msvcrt40" ] || [ ! -s "$work/msvcr70" ]; then
    die "no names in the msvcrt import libraries"
fi

# Prints "<problem text>" lines for one executable; nothing when it loads on Windows 2000.
check_executable() {
    local exe=$1 dump
    dump="$work/dump"
    "$TARGET-objdump" -p "$exe" >"$dump" 2>"$work/objdump.err" || die "$exe: $(cat "$work/objdump.err")"
    grep -q 'The Import Tables' "$dump" || die "$exe: no import table found"

    # Header versions: the loader refuses a subsystem version newer than the running system.
    awk -v major="$OLDEST_MAJOR" -v minor="$OLDEST_MINOR" '
        function newer(ma, mi) { return ma + 0 > major + 0 || (ma + 0 == major + 0 && mi + 0 > minor + 0) }
        $1 == "MajorSubsystemVersion" { sub_ma = $2 } $1 == "MinorSubsystemVersion" { sub_mi = $2 }
        $1 == "MajorOSystemVersion" { os_ma = $2 } $1 == "MinorOSystemVersion" { os_mi = $2 }
        $1 == "Entry" && $2 == "d" && $4 != "00000000" { delayed = 1 }
        END {
            if (newer(sub_ma, sub_mi)) printf "PE header: subsystem version %s.%s is newer than %s.%s\n", sub_ma, sub_mi, major, minor
            if (newer(os_ma, os_mi)) printf "PE header: operating system version %s.%s is newer than %s.%s\n", os_ma, os_mi, major, minor
            if (delayed) print "delay-loaded imports: this check cannot read them"
        }' "$dump"

    # "dll<TAB>name" for every imported function; "<none>" for an import by ordinal.
    awk '
        /^[ \t]*DLL Name:/ { dll = tolower($3); next }
        dll != "" && /^[ \t]*$/ { dll = ""; next }
        dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll "\t" $3 }
    ' "$dump" | sort -u >"$work/imports"
    [ -s "$work/imports" ] || die "$exe: the import table lists no functions"

    awk -F '\t' -v dlls="$SYSTEM_DLLS" '
        index(dlls, " " $1 " ") == 0 { print $1 ": not a DLL of Windows 2000" }
        index(dlls, " " $1 " ") != 0 && $2 == "<none>" { print $1 ": an import by ordinal, which this check cannot name" }
    ' "$work/imports" | sort -u

    # msvcrt.dll: by the export lists of the runtimes that Windows XP's msvcrt.dll stands for.
    awk -F '\t' '$1 == "msvcrt.dll" { print $2 }' "$work/imports" >"$work/msvcrt"
    sort -u "$work/msvcrt40" "$work/msvcr70" | comm -23 "$work/msvcrt" - |
        sed 's/^/msvcrt.dll: /; s/$/ is not exported by the msvcrt.dll of Windows XP/'
    comm -12 "$work/msvcrt" "$work/msvcr70" | comm -23 - "$work/msvcrt40" >"$work/msvcrt-xp"

    # Every other system DLL: the compiler decides. Each reference follows a #line marker that
    # names its import as the file "dll!function", so every error names the import it is about.
    awk -F '\t' -v dlls="$SYSTEM_DLLS" \
        '$1 != "msvcrt.dll" && $2 != "<none>" && index(dlls, " " $1 " ") != 0' "$work/imports" >"$work/named"
    local header
    {
        for header in $HEADERS; do echo "#include <$header>"; done
        awk -F '\t' '{
            printf "#line 1 \"%s!%s\"\n", $1, $2
            printf "const void *const reference_%d = (const void *)&%s;\n", NR, $2
        }' "$work/named"
    } >"$work/references.c"
    "$TARGET-gcc" -x c -fsyntax-only -w -DSTRICT -DWINVER="$OLDEST_WINNT" -D_WIN32_WINNT="$OLDEST_WINNT" \
        -D_WIN32_IE="$OLDEST_IE" "$work/references.c" 2>"$work/compile.err" || true
    # "dll!function:line:column: error: message" is about an import; any other error means the
    # reference file itself is broken.
    awk -v winnt="$OLDEST_WINNT" '
        !/error:/ { next }
        match($0, /^[^!: ]+![^!: ]+:[0-9]+:[0-9]+: error: /) {
            import = substr($0, 1, index($0, ":") - 1)
            message = substr($0, RLENGTH + 1)
            if (seen[import]++) next
            split(import, entry, "!")
            printf "%s: %s is not declared for _WIN32_WINNT=%s (%s)\n", entry[1], entry[2], winnt, message
            next
        }
        { print "ERROR " $0 }' "$work/compile.err" >"$work/compiled"
    if grep -q '^ERROR ' "$work/compiled"; then
        die "the reference file does not compile: $(grep '^ERROR ' "$work/compiled" | head -n 3)"
    fi
    cat "$work/compiled"
}

status=0
for exe in "$@"; do
    [ -f "$exe" ] || die "$exe: no such file"
    problems=$(check_executable "$exe")
    if [ -n "$problems" ]; then
        echo "$(basename "$exe") does not load on Windows 2000:"
        sed 's/^/  /' <<<"$problems"
        status=1
    else
        echo "$(basename "$exe"): loads on Windows 2000 ($(wc -l <"$work/imports") imported functions checked)"
    fi
    if [ -s "$work/msvcrt-xp" ]; then
        echo "note: from msvcrt.dll, known to Windows XP but not proven for Windows 2000:" \
            "$(tr '\n' ' ' <"$work/msvcrt-xp")"
    fi
done
exit "$status"
