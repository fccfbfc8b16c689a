// Finding stale temporary files with FindFirstFileW and deleting them through their handles.
#include "platform/stale_temporaries.h"

#include "platform/ansi_path.h"
#include "platform/file_errors.h"
#include "platform/file_removal.h"
#include "platform/handles.h"
#include "platform/temporary_names.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace orvanel {

namespace {

// Deletes the files in folder whose names isTemporary accepts and that no one holds open.
void RemoveStale(const std::wstring& folder,
                 const std::function<bool(const std::wstring&)>& isTemporary) {
    std::vector<std::wstring> names;
    {
        WIN32_FIND_DATAW found;
        const FindCloseOnExit search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (!search) {
            const DWORD error = ::GetLastError();
            // No folder there, or a file in its place (Windows says ERROR_DIRECTORY, Wine
            // ERROR_INVALID_NAME): nothing of Orvanel's either.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME) {
                return;
            }
            throw FileOpenError(folder, error);
        }
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                isTemporary(found.cFileName)) {
                names.emplace_back(found.cFileName);
            }
        } while (::FindNextFileW(search.Get(), &found));
    }
    for (const std::wstring& name : names) {
        // Whether it went does not matter: one that is held, gone or no plain file stays.
        static_cast<void>(DeleteUnheldPlainFile(folder + L"\\" + name));
    }
}

// The folder part of path (without its final backslash) and its last component; false when
// path has no backslash.
bool Split(const std::wstring& path, std::wstring& folder, std::wstring& name) {
    const std::wstring::size_type end = path.rfind(L'\\');
    if (end == std::wstring::npos) return false;
    folder = path.substr(0, end);
    name = path.substr(end + 1);
    return true;
}

} // namespace

void RemoveStaleReplacements(const std::wstring& folder) {
    // Every replacement's name is one of the ANSI code page: a name it cannot represent is none.
    RemoveStale(folder, [](const std::wstring& name) {
        std::string ansi;
        return ToAnsiExactly(name, ansi) && IsReplacementTemporaryName(ansi);
    });
}

void RemoveStaleReplacements(const std::string& folder) {
    RemoveStaleReplacements(ToWide(folder));
}

void RemoveStaleReplacementsBeside(const std::wstring& path) {
    std::wstring folder;
    std::wstring name;
    if (Split(path, folder, name)) RemoveStaleReplacements(folder);
}

void RemoveStaleCopiesOf(const std::wstring& path) {
    std::wstring folder;
    std::wstring fileName;
    if (!Split(path, folder, fileName)) return;
    RemoveStale(folder, [&](const std::wstring& name) {
        const std::wstring copied = CopiedFileNameOf(name);
        return !copied.empty() && ::lstrcmpiW(copied.c_str(), fileName.c_str()) == 0;
    });
}

} // namespace orvanel
