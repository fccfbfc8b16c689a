#!/bin/sh
# Orvanel.exe on a window station no one sees logs its error in the Application event log: the
# unattended suite's run of a file that is no JPEG, with Wine's event-log channel on, where Wine
# prints the string that ReportEvent was given. Usage: event_log_call.sh UNATTENDED_TESTS_EXE
set -eu
output=$(WINEDEBUG=err+eventlog wine "$1" \
    --gtest_filter='Errors/UnattendedCommandLine.*/afilethatisnoJPEG' 2>&1) || {
    printf '%s\n' "$output"
    exit 1
}
# Wine writes the text's UTF-16 units past ASCII as \xxxx: "JpegError が" ... "JPEG エラー #".
if ! printf '%s\n' "$output" | LC_ALL=C grep -a -q \
    'err:eventlog:ReportEventW L"JpegError \\304c.* Orvanel\.exe .*\\nJPEG \\30a8\\30e9\\30fc #[0-9]*\."'; then
    printf '%s\n' "$output"
    echo "no event with the error's text was reported" >&2
    exit 1
fi
