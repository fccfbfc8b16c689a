// Replacing files atomically with the file API: a temporary file of an unpredictable name beside
// the target, moved over it through its handle once complete.
#pragma once

#include "platform/byte_sink.h"
#include "platform/file_bytes.h"
#include "platform/handles.h"

#include <string>
#include <vector>

namespace orvanel {

// A file written to a new temporary file beside its target and moved over the target by Commit
// once complete, so that the target holds either its earlier contents or all of the new ones;
// the temporary file is deleted through its handle whenever that does not happen. Nothing
// follows a link: the temporary file is created new under a random name without following a
// link there and is never opened again by name, it and its folder are checked through their
// handles (platform/plain_files.h), and so is a file already at the target, which must be a
// plain file too. Failures are orvanel::Error: FileCreateError (naming the target), WriteError.
class ReplacingFile : public ByteSink {
public:
    explicit ReplacingFile(std::wstring target);
    // A target in the ANSI code page.
    explicit ReplacingFile(const std::string& target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() override;

    void Begin(std::uint32_t fileSize) override;
    void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) override;
    void Commit();

private:
    // Raises unless the target is absent or a plain file.
    void CheckTarget() const;
    // Deletes the temporary file, if there is one.
    void Discard() noexcept;

    std::wstring target_;
    std::wstring temporary_;
    CloseHandleOnExit file_;
};

// Writes bytes over path through a ReplacingFile, so path holds either its earlier contents or
// all of bytes: for the files in Orvanel's folder and the logon pictures.
void ReplaceFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size);
inline void ReplaceFileAtomically(const std::string& path,
                                  const std::vector<unsigned char>& bytes) {
    ReplaceFileAtomically(path, bytes.data(), bytes.size());
}
inline void ReplaceFileAtomically(const std::string& path, const FileBytes& bytes) {
    ReplaceFileAtomically(path, bytes.begin(), bytes.size);
}

} // namespace orvanel
