#!/bin/sh
# Runs the cases of a test suite that FILTER names under code page 1252, as on an English or
# European Windows: Wine takes the code page from the locale it starts in, and the programs a
# case starts take it over. Usage: in_code_page_1252.sh SUITE_EXE FILTER
set -eu
LC_ALL=C.UTF-8 exec wine "$1" --gtest_filter="$2"
