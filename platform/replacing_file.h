// Replacing files atomically with the file API: a temporary file of an unpredictable name beside
// the target, moved over it through its handle once complete.
#pragma once

#include "platform/byte_sink.h"
#include "platform/file_bytes.h"
#include "platform/handles.h"

#include <string>
#include <vector>

namespace orvanel {

// What a replacement leaves free on its volume: a picture Orvanel makes keeps the volume's
// reserve (platform/disk_reserve.h), so that no picture fills a disk; a copy of a file that was
// there before takes what is free.
enum class FreeSpaceRule { KeepReserve, AnyFree };

// A file written to a new temporary file beside its target and moved over the target by Commit
// once complete, so that the target holds either its earlier contents or all of the new ones;
// the temporary file is deleted through its handle whenever that does not happen. Nothing
// follows a link: the temporary file is created new under a random name without following a
// link there and is never opened again by name, it and its folder are checked through their
// handles (platform/plain_files.h), and so is a file already at the target, which must be a
// plain file too. Under FreeSpaceRule::KeepReserve, Begin refuses a size that would leave less
// than the reserve free with WriteError before any file is made, and TakeRoom likewise for the
// file with its room. The room lies in the temporary file past its end. Failures are
// orvanel::Error: FileCreateError (naming the target), WriteError (for the room's reads too).
class ReplacingFile : public ByteSink {
public:
    ReplacingFile(std::wstring target, FreeSpaceRule rule);
    // A target in the ANSI code page.
    ReplacingFile(const std::string& target, FreeSpaceRule rule);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() override;

    void Begin(std::uint32_t fileSize) override;
    void WriteAt(std::uint32_t offset, const unsigned char* bytes, std::size_t size) override;
    void TakeRoom(std::uint64_t bytes) override;
    void WriteRoom(std::uint64_t offset, const unsigned char* bytes, std::size_t size) override;
    void ReadRoom(std::uint64_t offset, unsigned char* bytes, std::size_t size) override;
    void GiveUpRoom() override;
    void Commit();
    // Whether Commit could put the file in place now, changing nothing: the target is absent, or a
    // plain file that opens for writing and deleting (not a read-only file, nor one held open by a
    // program that shares no deletion). Raises FileCreateError as Commit does for a target that is
    // no plain file.
    [[nodiscard]] bool IsReplaceable() const;

private:
    // Raises unless the target is absent or a plain file.
    void CheckTarget() const;
    // Deletes the temporary file, if there is one.
    void Discard() noexcept;

    // Raises WriteError when the rule refuses fileSize in folder.
    void CheckFreeSpace(const std::wstring& folder, std::uint64_t fileSize) const;
    void WriteFileAt(std::uint64_t offset, const unsigned char* bytes, std::size_t size);
    // Makes the temporary file size bytes long, raising WriteError.
    void SetSize(std::uint64_t size);

    std::wstring target_;
    FreeSpaceRule rule_;
    std::wstring temporary_;
    CloseHandleOnExit file_;
    std::uint64_t fileSize_ = 0;
};

// Writes bytes over path through a ReplacingFile under FreeSpaceRule::AnyFree, so path holds
// either its earlier contents or all of bytes: for the copies of the logon screens' files.
void ReplaceFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size);
inline void ReplaceFileAtomically(const std::string& path,
                                  const std::vector<unsigned char>& bytes) {
    ReplaceFileAtomically(path, bytes.data(), bytes.size());
}
inline void ReplaceFileAtomically(const std::string& path, const FileBytes& bytes) {
    ReplaceFileAtomically(path, bytes.begin(), bytes.size);
}
// The same under FreeSpaceRule::KeepReserve: for the logon pictures Orvanel makes.
void ReplacePictureAtomically(const std::string& path, const unsigned char* bytes,
                              std::size_t size);

} // namespace orvanel
