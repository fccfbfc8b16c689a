// Where an error says it was raised: in the code of the function that raised it, also when a
// factory made it.
#include "platform/ansi_path.h"
#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/registry.h"
#include "settings/settings_replacement.h"
#include "wallpaper/conversion_errors.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace orvanel;

namespace {

// Kept out of line so that the function has an address range of its own. Merged into a caller, the
// error would be raised at an address unrelated to the pointer the test starts from.
[[gnu::noinline]] Error RaisedDirectly(const std::string& text) {
    return Error(ErrorKind::FolderError, text);
}

[[gnu::noinline]] Error RaisedByTheFileFactory(const std::string& path) {
    return FileOpenError(path, ERROR_FILE_NOT_FOUND);
}

[[gnu::noinline]] Error RaisedByTheRegistryFactory(const std::string& name) {
    return WriteFailure(name);
}

[[gnu::noinline]] Error RaisedByTheConversionFactory(const std::string& text) {
    return ErrorFor(ConversionError(ConversionFailure::JpegError, static_cast<int>(text.size())));
}

// The thrown error is copied out with the address it carries. The fallback error is made in this
// same function and could pass the range check, so ADD_FAILURE is what reports a call that raised
// nothing.
[[gnu::noinline]] Error RaisedByTheSettingsThrow(const std::string& path) {
    try {
        ThrowCannotWriteSettings(ToWide(path));
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "nothing raised";
    return Error(ErrorKind::SettingsFileError, path);
}

} // namespace

TEST(ErrorAddress, LiesInTheFunctionThatRaisedTheError) {
    struct Case {
        const char* label;
        Error (*raise)(const std::string&);
    };
    for (const Case& c :
         {Case{"Error itself", RaisedDirectly}, Case{"FileOpenError", RaisedByTheFileFactory},
          Case{"WriteFailure", RaisedByTheRegistryFactory},
          Case{"ErrorFor", RaisedByTheConversionFactory},
          Case{"ThrowCannotWriteSettings", RaisedByTheSettingsThrow}}) {
        SCOPED_TRACE(c.label);
        const Error error = c.raise("C:\\photo.jpg");
        // The code address is taken as a char pointer so that the limit counts bytes: for a
        // function at 0x401000, addresses from 0x401001 to 0x4011FF pass and the entry itself does
        // not.
        const auto* start = reinterpret_cast<const char*>(c.raise);
        const auto* raisedAt = static_cast<const char*>(error.Address());
        EXPECT_GT(raisedAt, start);
        EXPECT_LT(raisedAt, start + 512) << "more than 512 bytes after the raising function";
    }
}
