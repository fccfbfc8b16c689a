#!/usr/bin/env python3
"""Writes THIRD-PARTY-NOTICES.txt for the release: the licence texts of the code linked into
Orvanel.exe, quoted from the sources the build used (libjpeg-turbo's unpacked Debian source and
the copyright file of Debian's mingw-w64 package).

Usage: third_party_notices.py JPEG_SOURCE_DIR MINGW_COPYRIGHT_FILE OUTPUT
"""
import pathlib
import sys

INTRODUCTION = """\
Orvanel.exe contains code of other projects, linked into it statically. Their licences ask
that the following notices come with the program.

1. libjpeg-turbo (JPEG decoding)

   This software is based in part on the work of the Independent JPEG Group.

   libjpeg-turbo is covered by three licences: the IJG licence (the libjpeg code), the
   Modified (3-clause) BSD licence and the zlib licence (its SIMD extensions).

2. The mingw-w64 runtime (start-up code and C runtime functions of the compiler)

3. The GCC runtime libraries (libgcc, libstdc++) are covered by the GCC Runtime Library
   Exception, which asks for no notice in a program compiled with GCC.
"""


def section(lines, first, end):
    """The lines from the one that equals first up to (not including) the one equal to end."""
    start = lines.index(first)
    stop = lines.index(end, start + 1)
    return lines[start:stop]


def text(lines):
    return "\n".join(lines).rstrip() + "\n"


def ijg_licence(source):
    lines = (source / "README.ijg").read_text(encoding="utf-8").splitlines()
    return text(section(lines, "LEGAL ISSUES", "REFERENCES"))


def modified_bsd_licence(source):
    lines = (source / "LICENSE.md").read_text(encoding="utf-8").splitlines()
    body = section(lines, "The Modified (3-clause) BSD License", "Why Three Licenses?")
    return text(line.replace("<br>", "") for line in body)


def zlib_licence(source):
    lines = (source / "simd" / "nasm" / "jsimdext.inc").read_text(encoding="utf-8").splitlines()
    start = next(i for i, line in enumerate(lines) if "Copyright 2009 Pierre Ossman" in line)
    stop = next(i for i, line in enumerate(lines) if "This notice may not be removed" in line)
    return text(line[2:] if line.startswith("; ") else line.lstrip(";") for line in lines[start:stop + 1])


def mingw_licences(copyright_file):
    """The paragraphs of Debian's machine-readable copyright file for the runtime's own code
    and for the gdtoa number conversions of its printf and scanf functions."""
    paragraphs = copyright_file.read_text(encoding="utf-8").split("\n\n")
    wanted = ("Files: *\n", "Files: mingw-w64-crt/gdtoa/*\n", "Files: mingw-w64-crt/gdtoa/qnan.c\n")
    chosen = [p for p in paragraphs if p.startswith(wanted)]
    if len(chosen) != len(wanted):
        sys.exit(f"third_party_notices.py: {copyright_file} lacks a runtime paragraph")
    result = []
    for paragraph in chosen:
        for line in paragraph.splitlines():
            if line == " .":
                result.append("")
            elif line.startswith(" "):
                result.append(line[1:])
            else:
                result.append(line)
        result.append("")
    return text(result)


def main():
    source, copyright_file, output = (pathlib.Path(a) for a in sys.argv[1:4])
    rule = "=" * 78 + "\n"
    parts = [
        INTRODUCTION,
        rule + "libjpeg-turbo: the IJG licence (from README.ijg)\n" + rule + "\n" + ijg_licence(source),
        rule + "libjpeg-turbo: the Modified (3-clause) BSD licence (from LICENSE.md)\n" + rule + "\n"
        + modified_bsd_licence(source),
        rule + "libjpeg-turbo: the zlib licence of the SIMD extensions (from simd/nasm/jsimdext.inc)\n"
        + rule + "\n" + zlib_licence(source),
        rule + "mingw-w64 runtime (from Debian's copyright file of mingw-w64)\n" + rule + "\n"
        + mingw_licences(copyright_file),
    ]
    output.write_bytes("\n".join(parts).replace("\n", "\r\n").encode("utf-8"))


main()
