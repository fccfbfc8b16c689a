// Reading whole picture files and replacing files atomically with the file API, and the
// pictures' folders.
#pragma once

#include "platform/handles.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/jpeg_to_bmp.h"

#include <string>
#include <vector>

namespace orvanel {

// Whether a file (not a folder) exists at path.
bool FileExists(const std::string& path);
// The whole file at path, read while other programs may read it but not write it. Failures are
// orvanel::Error: FileOpenError, OutOfMemoryError.
FileBytes ReadWholeFile(const std::string& path);
// The same, as a vector of bytes.
std::vector<unsigned char> ReadWholeFileBytes(const std::string& path);

// A file written to a temporary file beside its target and moved over the target by Commit once
// complete; the temporary file is removed whenever that does not happen. Failures are
// orvanel::Error: FileCreateError (naming the target), WriteError.
class ReplacingFile : public ByteSink {
public:
    explicit ReplacingFile(std::string target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() override;

    void Begin(std::uint32_t fileSize) override;
    void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) override;
    void Commit();

private:
    std::string target_;
    std::string temporary_;
    CloseHandleOnExit file_;
};

// Writes bytes over path through a ReplacingFile, so path holds either its earlier contents or
// all of bytes.
void ReplaceFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);
// Creates the folder and any missing folders above it; returns those it created, outermost
// first. Raises FileCreateError naming the folder that could not be made.
std::vector<std::string> CreateFolders(const std::string& folder);
// The path's folder part, without the final "\".
std::string ParentFolder(const std::string& path);

} // namespace orvanel
