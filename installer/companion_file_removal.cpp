// Deleting one of the program's files by a handle that does not follow links.
#include "installer/companion_file_removal.h"

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/system_text.h"

#include <windows.h>

namespace orvanel {

namespace {

[[noreturn]] void ThrowDeleteFailure(const std::string& path, DWORD code) {
    throw Error("FileDeleteError",
                "ファイル \"" + path + "\". " + SystemMessage(code) + " は削除できません");
}

} // namespace

void RemoveCompanionFile(const std::string& path) {
    {
        // Closing the handle deletes what the name holds, a link itself rather than its target.
        const CloseHandleOnExit file(::CreateFileA(
            path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!file) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return;
            ThrowDeleteFailure(path, code);
        }
    }
    // A deletion the file system refused at the close leaves the file there.
    if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        ThrowDeleteFailure(path, ERROR_ACCESS_DENIED);
}

} // namespace orvanel
