// Folder watches with ReadDirectoryChangesW, and the end of a process after a number of changes.
#include "support/change_watch.h"

#include <cwctype>
#include <stdexcept>

namespace orvanel::test {

namespace {

// Whether name begins with prefix, ignoring case.
bool BeginsWith(const wchar_t* name, std::size_t length, const std::wstring& prefix) {
    // Names in change records have no terminating null, so the length is checked before any
    // character is read. An empty prefix matches every name.
    if (length < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(name[i]) != std::towlower(prefix[i])) return false;
    }
    return true;
}

} // namespace

FolderChanges::FolderChanges(const std::string& folder, bool subtree, std::string namePrefix)
    : folder_(::CreateFileA(folder.c_str(), FILE_LIST_DIRECTORY,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                            nullptr)),
      done_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), subtree_(subtree),
      namePrefix_(namePrefix.begin(), namePrefix.end()) {
    if (!folder_ || !done_) throw std::runtime_error("cannot watch " + folder);
    Watch();
}

FolderChanges::~FolderChanges() {
    ::CancelIo(folder_.Get());
    // The system may write to overlapped_ and buffer_ until the cancelled read has completed, so
    // the members must not go away before this wait returns. CancelIo reaches only reads begun by
    // the calling thread, so the watch belongs on one thread.
    DWORD ignored = 0;
    ::GetOverlappedResult(folder_.Get(), &overlapped_, &ignored, TRUE);
}

int FolderChanges::TakeAndWatchAgain() {
    DWORD size = 0;
    if (!::GetOverlappedResult(folder_.Get(), &overlapped_, &size, FALSE)) {
        Watch();
        return 0;
    }
    // No records: more changes than the buffer holds, at least one.
    int count = size == 0 ? 1 : 0;
    for (DWORD at = 0; size != 0;) {
        const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
            reinterpret_cast<const char*>(buffer_) + at);
        // FileNameLength is in bytes: 24 stands for 12 characters. A rename gives two records, one
        // for the old name and one for the new, and each can count.
        if (BeginsWith(record->FileName, record->FileNameLength / sizeof(wchar_t), namePrefix_))
            ++count;
        if (record->NextEntryOffset == 0) break;
        // The offset is relative to this record, not to the start of the buffer.
        at += record->NextEntryOffset;
    }
    // Only after the records are read, since the new read reuses the same buffer.
    Watch();
    return count;
}

void FolderChanges::Watch() {
    ::ResetEvent(done_.Get());
    // The event is manual-reset and the structure still holds the last read's result, so both are
    // cleared before the next read can complete.
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = done_.Get();
    if (!::ReadDirectoryChangesW(folder_.Get(), buffer_, sizeof buffer_, subtree_,
                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                     FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                     FILE_NOTIFY_CHANGE_ATTRIBUTES,
                                 nullptr, &overlapped_, nullptr)) {
        throw std::runtime_error("cannot watch the folder");
    }
}

bool EndAfterChanges(HANDLE process, FolderChanges& watch, int changes) {
    for (int seen = 0; seen < changes;) {
        // The watch comes first because the lowest index wins when both are signalled, so changes
        // are still counted when the process has already ended.
        const HANDLE waited[] = {watch.Seen(), process};
        if (::WaitForMultipleObjects(2, waited, FALSE, 20000) != WAIT_OBJECT_0) return false;
        // One signal can carry several changes: with changes at 3 and two batches of 2, the count
        // goes from 2 to 4 and the process is ended then.
        seen += watch.TakeAndWatchAgain();
    }
    ::TerminateProcess(process, kEndedByTheTest);
    ::WaitForSingleObject(process, 20000);
    // This code tells the two outcomes apart, as ending a process that has already exited leaves
    // its own exit code in place.
    DWORD exitCode = 0;
    return ::GetExitCodeProcess(process, &exitCode) && exitCode == kEndedByTheTest;
}

} // namespace orvanel::test
