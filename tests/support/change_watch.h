// Watching a folder or a registry key for changes from a test, and ending a program the moment
// it has made the given number of them: the kills of the tests that end Orvanel.exe part-way.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <string>

namespace orvanel::test {

// The changes in one place, counted from the moment the watch is made.
class ChangeWatch {
public:
    virtual ~ChangeWatch() = default;
    // Set once changes were seen.
    virtual HANDLE Seen() const = 0;
    // How many changes were seen (at least 1 once Seen() is set, unless a folder watch's filter
    // took none of them), and watches again.
    virtual int TakeAndWatchAgain() = 0;
};

// A folder's changes: file names, sizes, last writes and attributes, in the folder alone or in
// its subtree too. With a name prefix, only changes of the names (relative to the folder) that
// begin with it count, whatever their case.
class FolderChanges final : public ChangeWatch {
public:
    explicit FolderChanges(const std::string& folder, bool subtree = false,
                           std::string namePrefix = std::string());
    ~FolderChanges() override;
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    HANDLE Seen() const override { return done_.Get(); }
    int TakeAndWatchAgain() override;

private:
    void Watch();

    CloseHandleOnExit folder_;
    CloseHandleOnExit done_;
    bool subtree_;
    std::wstring namePrefix_;
    OVERLAPPED overlapped_{};
    DWORD buffer_[16384];
};

// A machine key's changes (values set or deleted, subkeys made or deleted) in its whole subtree,
// in the 64-bit view. A registry watch says only that something changed: each time counts 1.
class KeyChanges final : public ChangeWatch {
public:
    explicit KeyChanges(const std::string& machineKey);
    KeyChanges(const KeyChanges&) = delete;
    KeyChanges& operator=(const KeyChanges&) = delete;

    HANDLE Seen() const override { return done_.Get(); }
    int TakeAndWatchAgain() override;

private:
    void Watch();

    RegCloseKeyOnExit key_;
    CloseHandleOnExit done_;
};

// The exit code of a process ended by EndAfterChanges, unlike any the program gives.
constexpr UINT kEndedByTheTest = 77;

// Ends process with kEndedByTheTest the moment watch has seen changes changes; whether it ended
// it so (false: the process ended first). Waits at most 20 seconds for each change.
bool EndAfterChanges(HANDLE process, ChangeWatch& watch, int changes);

} // namespace orvanel::test
