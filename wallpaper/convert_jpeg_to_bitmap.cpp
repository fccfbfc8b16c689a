// Converting a JPEG into the converted bitmap: reading the JPEG, the replacing file, the texts.
#include "wallpaper/convert_jpeg_to_bitmap.h"

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/module_path.h"
#include "platform/system_text.h"
#include "wallpaper/jpeg_to_bmp.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace orvanel {

namespace {

const char kOutOfMemoryText[] = "メモリストリームの拡大中にメモリが足りなくなりました";
const char kOutOfResourcesText[] = "システム リソースが足りません";
const char kWriteErrorText[] = "ストリームへの書き込みエラー";

// "ファイル "<full path>". <reason><ending>", the reason being the system's text for code.
std::string FileProblemText(const std::string& path, DWORD code, const char* ending) {
    return "ファイル \"" + FullPath(path) + "\". " + SystemMessage(code) + ending;
}

[[noreturn]] void ThrowCannotOpen(const std::string& path) {
    const DWORD code = ::GetLastError();
    throw Error("FileOpenError", FileProblemText(path, code, " は開けません"));
}

[[noreturn]] void ThrowCannotCreate(const std::string& path) {
    const DWORD code = ::GetLastError();
    throw Error("FileCreateError", FileProblemText(path, code, " を作成できません"));
}

[[noreturn]] void ThrowWriteError() {
    throw Error("WriteError", kWriteErrorText);
}

[[noreturn]] void ThrowOutOfMemory() {
    throw Error("OutOfMemoryError", kOutOfMemoryText);
}

// The folder part of path made absolute, ending with its separator; empty on failure.
std::string FolderOf(const std::string& path) {
    char full[MAX_PATH];
    char* name = nullptr;
    const DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, &name);
    if (length == 0) return std::string();
    if (length >= MAX_PATH || name == nullptr) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::string();
    }
    return std::string(full, static_cast<std::size_t>(name - full));
}

// A BMP written to a temporary file beside its target and moved over the target once complete;
// the temporary file is removed whenever that does not happen.
class ReplacingFile : public ByteSink {
public:
    explicit ReplacingFile(std::string target) : target_(std::move(target)) {}
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() override {
        file_.Reset();
        if (!temporary_.empty()) ::DeleteFileA(temporary_.c_str());
    }

    void Begin(std::uint32_t fileSize) override {
        const std::string folder = FolderOf(target_);
        char name[MAX_PATH];
        if (folder.empty() || ::GetTempFileNameA(folder.c_str(), "orv", 0, name) == 0) {
            ThrowCannotCreate(target_);
        }
        temporary_ = name;
        file_.Reset(::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_) ThrowCannotCreate(target_);
        // Taking the whole size at once reports a full disk before the picture is decoded.
        LARGE_INTEGER end;
        end.QuadPart = fileSize;
        if (!::SetFilePointerEx(file_.Get(), end, nullptr, FILE_BEGIN) ||
            !::SetEndOfFile(file_.Get())) {
            ThrowWriteError();
        }
    }

    void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) override {
        OVERLAPPED at{};
        at.Offset = offset;
        DWORD written = 0;
        if (!::WriteFile(file_.Get(), bytes, static_cast<DWORD>(size), &written, &at) ||
            written != size) {
            ThrowWriteError();
        }
    }

    void Commit() {
        if (!::CloseHandle(file_.Release())) ThrowWriteError();
        if (!::MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            ThrowCannotCreate(target_);
        }
        temporary_.clear();
    }

private:
    std::string target_;
    std::string temporary_;
    CloseHandleOnExit file_;
};

Error ErrorFor(const ConversionError& error) {
    switch (error.Failure()) {
    case ConversionFailure::JpegError:
        return Error("JpegError", "JPEG エラー #" + std::to_string(error.JpegMessageCode()));
    case ConversionFailure::BitmapTooLarge: break;
    }
    return Error("OutOfResourcesError", kOutOfResourcesText);
}

} // namespace

JpegBytes ReadJpegFile(const std::string& path) {
    CloseHandleOnExit file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) ThrowCannotOpen(path);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size)) ThrowCannotOpen(path);
    const auto length = static_cast<unsigned long long>(size.QuadPart);
    if (length > static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max())) {
        ThrowOutOfMemory();
    }

    JpegBytes bytes;
    bytes.size = static_cast<std::size_t>(length);
    bytes.data.reset(new (std::nothrow) unsigned char[bytes.size]);
    if (!bytes.data) ThrowOutOfMemory();
    std::size_t done = 0;
    while (done < bytes.size) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size - done, 1 << 30));
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data.get() + done, wanted, &read, nullptr)) {
            ThrowCannotOpen(path);
        }
        if (read == 0) break;
        done += read;
    }
    bytes.size = done;
    return bytes;
}

int DisplayColorDepth() {
    const ReleaseDCOnExit screen(nullptr);
    return ::GetDeviceCaps(screen.Get(), BITSPIXEL) * ::GetDeviceCaps(screen.Get(), PLANES);
}

void ConvertJpegToBitmapFile(const std::string& jpegPath, const std::string& bitmapPath,
                             int bitsPerPixel) {
    JpegBytes jpeg = ReadJpegFile(jpegPath);
    ReplacingFile bitmap(bitmapPath);
    try {
        WriteJpegAsBmp(std::move(jpeg), bitsPerPixel, bitmap);
    } catch (const ConversionError& error) {
        throw ErrorFor(error);
    } catch (const std::bad_alloc&) {
        throw Error("OutOfResourcesError", kOutOfResourcesText);
    }
    bitmap.Commit();
}

std::string ConvertJpegToBitmap(const std::string& jpegPath) {
    const std::string bitmapPath = CompanionFile(".bmp");
    ConvertJpegToBitmapFile(jpegPath, bitmapPath, DisplayColorDepth());
    return bitmapPath;
}

} // namespace orvanel
