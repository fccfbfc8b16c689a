// Watching a folder for changes from a test, and ending a program the moment it has made the
// given number of them: the kills of the tests that end Orvanel.exe part-way.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace orvanel::test {

// A folder's changes, counted from the moment the watch is made: file names, sizes, last writes
// and attributes, in the folder alone or in its subtree too. With a name prefix, only changes of
// the names (relative to the folder) that begin with it count, whatever their case.
class FolderChanges {
public:
    explicit FolderChanges(const std::string& folder, bool subtree = false,
                           std::string namePrefix = std::string());
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Set once changes were seen.
    HANDLE Seen() const { return done_.Get(); }
    // How many changes were seen (at least 1 once Seen() is set, unless the name prefix took none
    // of them), and watches again.
    int TakeAndWatchAgain();

private:
    void Watch();

    CloseHandleOnExit folder_;
    CloseHandleOnExit done_;
    bool subtree_;
    std::wstring namePrefix_;
    OVERLAPPED overlapped_{};
    DWORD buffer_[16384];
};

// The exit code of a process a test ends part-way, unlike any the program gives.
constexpr UINT kEndedByTheTest = 77;

// Ends process with kEndedByTheTest the moment watch has seen changes changes; whether it ended
// it so (false: the process ended first). Waits at most 20 seconds for each change.
bool EndAfterChanges(HANDLE process, FolderChanges& watch, int changes);

} // namespace orvanel::test
