// The checks by handle with GetFileInformationByHandle and, where Windows has it (Vista and
// later), GetFinalPathNameByHandleW; renaming and deleting by handle with
// SetFileInformationByHandle where Windows has it. Both are looked up at run time.
#include "platform/plain_files.h"

#include "platform/ansi_path.h"
#include "platform/system_folders.h"
#include "platform/system_function.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvanel {

namespace {

// The functions and structures of Windows Vista that the headers for Windows 2000 hide.
using GetFinalPathNameByHandleWFunction = DWORD WINAPI(HANDLE, LPWSTR, DWORD, DWORD);
using SetFileInformationByHandleFunction = BOOL WINAPI(HANDLE, int, LPVOID, DWORD);
constexpr int kFileRenameInfo = 3;      // FILE_INFO_BY_HANDLE_CLASS FileRenameInfo
constexpr int kFileDispositionInfo = 4; // FILE_INFO_BY_HANDLE_CLASS FileDispositionInfo
struct RenameInformation {              // FILE_RENAME_INFO
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    DWORD fileNameLength; // in bytes, without a terminating NUL
    WCHAR fileName[1];
};
struct DispositionInformation { // FILE_DISPOSITION_INFO
    BOOLEAN deleteFile;
};

GetFinalPathNameByHandleWFunction* FinalPathFunction() {
    static const auto function = SystemFunction<GetFinalPathNameByHandleWFunction>(
        "kernel32.dll", "GetFinalPathNameByHandleW");
    return function;
}

SetFileInformationByHandleFunction* SetInformationFunction() {
    static const auto function = SystemFunction<SetFileInformationByHandleFunction>(
        "kernel32.dll", "SetFileInformationByHandle");
    return function;
}

std::wstring UpperCase(std::wstring text) {
    if (!text.empty()) ::CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The object's final path in upper case (the file system ignores case); empty on failure.
std::wstring FinalPathOf(HANDLE object) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            FinalPathFunction()(object, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) return {};
        if (length < path.size()) return UpperCase(std::wstring(path.data(), length));
        path.resize(length + 1);
    }
}

// The absolute path split into its folder (without a final "\" unless it is a drive's root)
// and its last component; false when path has no last component (a root, or a trailing "\").
bool SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& name) {
    std::vector<wchar_t> full(MAX_PATH);
    wchar_t* last = nullptr;
    DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &last);
    if (length >= full.size()) {
        full.resize(length + 1);
        length =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &last);
    }
    if (length == 0 || length >= full.size() || last == nullptr || *last == L'\0') return false;
    name = last;
    folder.assign(full.data(), static_cast<std::size_t>(last - full.data()));
    if (folder.size() > 1 && folder[folder.size() - 2] != L':') folder.pop_back();
    return true;
}

// Whether a folder is the top of its volume: a drive's root, or a share "\\server\share".
bool IsVolumeTop(const std::wstring& folder) {
    if (folder.size() == 3 && folder[1] == L':') return true;
    if (folder.rfind(L"\\\\", 0) != 0) return false;
    const std::wstring::size_type share = folder.find(L'\\', 2);
    return share != std::wstring::npos && folder.find(L'\\', share + 1) == std::wstring::npos;
}

bool IsPlainObject(HANDLE object, PlainKind kind) {
    BY_HANDLE_FILE_INFORMATION information;
    if (::GetFileType(object) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(object, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return false;
    }
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return kind == PlainKind::Folder ? folder : !folder && information.nNumberOfLinks == 1;
}

CloseHandleOnExit OpenFolderOf(const std::wstring& folder) {
    return OpenWithoutFollowing(folder, FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                OPEN_EXISTING);
}

// The last component of path by its long name: final paths name no short (8.3) names. The name
// itself when the system has no long name for it.
std::wstring LongNameOf(const std::wstring& path, const std::wstring& name) {
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetLongPathNameW(path.c_str(), full.data(), static_cast<DWORD>(full.size()));
        if (length == 0) return name;
        if (length < full.size()) {
            const std::wstring longPath(full.data(), length);
            return longPath.substr(longPath.find_last_of(L'\\') + 1);
        }
        full.resize(length + 1);
    }
}

// Whether the final path of the object at path is that of folder followed by its name.
bool IsNamedIn(HANDLE object, HANDLE folder, const std::wstring& path, const std::wstring& name) {
    std::wstring expected = FinalPathOf(folder);
    if (expected.empty()) return false;
    if (expected.back() != L'\\') expected += L'\\';
    expected += UpperCase(LongNameOf(path, name));
    return FinalPathOf(object) == expected;
}

bool ChecksFor(HANDLE object, const std::wstring& path, PlainKind kind) {
    std::wstring folder;
    std::wstring name;
    if (!IsPlainObject(object, kind) || !SplitPath(path, folder, name)) return false;
    const CloseHandleOnExit folderHandle = OpenFolderOf(folder);
    if (!folderHandle || !IsPlainObject(folderHandle.Get(), PlainKind::Folder)) return false;
    if (!FinalPathFunction()) return true;
    if (!IsNamedIn(object, folderHandle.Get(), path, name)) return false;
    // The real system folder is the system's own: under WOW64 its name, Sysnative, is a view of
    // System32 that no final path shows.
    if (IsVolumeTop(folder) ||
        ::lstrcmpiW(folder.c_str(), ToWide(RealSystemFolder()).c_str()) == 0) {
        return true;
    }
    std::wstring above;
    std::wstring folderName;
    if (!SplitPath(folder, above, folderName)) return false;
    const CloseHandleOnExit aboveHandle = OpenFolderOf(above);
    return aboveHandle && IsNamedIn(folderHandle.Get(), aboveHandle.Get(), folder, folderName);
}

} // namespace

CloseHandleOnExit OpenWithoutFollowing(const std::wstring& path, DWORD access, DWORD share,
                                       DWORD disposition, DWORD flags) {
    return CloseHandleOnExit(
        ::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                      flags | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

CloseHandleOnExit OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share,
                                       DWORD disposition, DWORD flags) {
    return OpenWithoutFollowing(ToWide(path), access, share, disposition, flags);
}

bool IsPlainAt(HANDLE object, const std::wstring& path, PlainKind kind) {
    if (ChecksFor(object, path, kind)) return true;
    ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return false;
}

bool IsPlainAt(HANDLE object, const std::string& path, PlainKind kind) {
    return IsPlainAt(object, ToWide(path), kind);
}

bool ChangesByHandle() {
    return SetInformationFunction() != nullptr;
}

bool RenameByHandle(HANDLE file, const std::wstring& target) {
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(target.c_str(), MAX_PATH, full, nullptr);
    if (length == 0) return false;
    if (length >= MAX_PATH) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    const std::wstring name(full, length);
    const std::size_t nameBytes = name.size() * sizeof(WCHAR);
    std::vector<unsigned char> buffer(offsetof(RenameInformation, fileName) + nameBytes +
                                      sizeof(WCHAR));
    auto* rename = reinterpret_cast<RenameInformation*>(buffer.data());
    rename->replaceIfExists = TRUE;
    rename->rootDirectory = nullptr;
    rename->fileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(name.begin(), name.end(),
              reinterpret_cast<WCHAR*>(buffer.data() + offsetof(RenameInformation, fileName)));
    return SetInformationFunction()(file, kFileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size())) != FALSE;
}

bool DeleteByHandle(HANDLE object) {
    DispositionInformation disposition{TRUE};
    return SetInformationFunction()(object, kFileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

} // namespace orvanel
