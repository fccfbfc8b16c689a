// Reading whole files with the file API.
#include "platform/file_reading.h"

#include "platform/file_errors.h"
#include "platform/handles.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <new>

namespace orvanel {

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileBytes ReadWholeFile(const std::string& path) {
    CloseHandleOnExit file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) throw FileOpenError(path, ::GetLastError());
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size)) throw FileOpenError(path, ::GetLastError());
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
        if (!::ReadFile(file.Get(), bytes.data.get() + done, wanted, &read, nullptr)) {
            throw FileOpenError(path, ::GetLastError());
        }
        if (read == 0) break;
        done += read;
    }
    bytes.size = done;
    return bytes;
}

} // namespace orvanel
