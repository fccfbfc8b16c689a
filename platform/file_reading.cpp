// Reading whole files with the file API, after checking what the path and the handle name.
#include "platform/file_reading.h"

#include "platform/ansi_path.h"
#include "platform/device_path.h"
#include "platform/file_errors.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/plain_files.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <new>

namespace orvanel {

namespace {

// Whether path, as given or made absolute, names a device, a pipe or a mailslot.
bool NamesNoFile(const std::wstring& path) {
    return NamesDeviceOrPipe(path) || NamesDeviceOrPipe(FullPath(path));
}

// The reason given for a path or handle that names no file on a disk.
constexpr DWORD kNoDiskFile = ERROR_INVALID_NAME;

// The whole contents of the file opened from path for reading.
FileBytes ReadOpenedFile(HANDLE file, const std::wstring& path) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size)) throw FileOpenError(path, ::GetLastError());
    const auto length = static_cast<unsigned long long>(size.QuadPart);
    if (length > static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max())) {
        throw OutOfMemoryError();
    }

    FileBytes bytes;
    bytes.size = static_cast<std::size_t>(length);
    bytes.data.reset(new (std::nothrow) unsigned char[bytes.size]);
    if (!bytes.data) throw OutOfMemoryError();
    std::size_t done = 0;
    while (done < bytes.size) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size - done, 1 << 30));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data.get() + done, wanted, &read, nullptr)) {
            throw FileOpenError(path, ::GetLastError());
        }
        if (read == 0) break;
        done += read;
    }
    bytes.size = done;
    return bytes;
}

} // namespace

bool FileExists(const std::wstring& path) {
    // Even asking for a pipe's attributes would connect to its server.
    if (NamesNoFile(path)) return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    return FileExists(ToWide(path));
}

void RefuseDeviceOrPipe(const std::wstring& path) {
    if (NamesNoFile(path)) throw FileOpenError(path, kNoDiskFile);
}

void RefuseUnlessOnLocalDisk(const std::wstring& path) {
    RefuseDeviceOrPipe(path);
    const char drive = DriveLetterOf(FullPath(path));
    const UINT type =
        drive ? ::GetDriveTypeA((std::string(1, drive) + ":\\").c_str()) : DRIVE_REMOTE;
    if (type == DRIVE_REMOTE) throw FileOpenError(path, ERROR_NETWORK_ACCESS_DENIED);
    if (type != DRIVE_FIXED && type != DRIVE_REMOVABLE)
        throw FileOpenError(path, ERROR_NOT_SUPPORTED);
}

FileBytes ReadWholeFile(const std::wstring& path) {
    RefuseDeviceOrPipe(path);
    const CloseHandleOnExit file(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_FLAG_SEQUENTIAL_SCAN | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!file) throw FileOpenError(path, ::GetLastError());
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) throw FileOpenError(path, kNoDiskFile);
    return ReadOpenedFile(file.Get(), path);
}

FileBytes ReadWholeFile(const std::string& path) {
    return ReadWholeFile(ToWide(path));
}

FileBytes ReadPlainFile(const std::wstring& path) {
    const CloseHandleOnExit file = OpenWithoutFollowing(path, GENERIC_READ, FILE_SHARE_READ,
                                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file) throw FileOpenError(path, ::GetLastError());
    if (!IsPlainAt(file.Get(), path, PlainKind::File)) throw FileOpenError(path, ::GetLastError());
    return ReadOpenedFile(file.Get(), path);
}

FileBytes ReadPlainFile(const std::string& path) {
    return ReadPlainFile(ToWide(path));
}

} // namespace orvanel
