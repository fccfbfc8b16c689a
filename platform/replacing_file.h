// Replacing files atomically with the file API: a temporary file beside the target, moved over it
// once complete.
#pragma once

#include "platform/byte_sink.h"
#include "platform/handles.h"

#include <string>
#include <vector>

namespace orvanel {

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

} // namespace orvanel
