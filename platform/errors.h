// The exception the program raises for every failure: its kind and the user-facing text.
#pragma once

#include <stdexcept>
#include <string>

namespace orvanel {

// What failed. The last-resort box names the kind by its name (KindName).
enum class ErrorKind {
    FileOpenError,
    FileCreateError,
    FileDeleteError,
    FolderRemoveError,
    UnsafeFolderError,
    FolderError,
    WriteError,
    OutOfMemoryError,
    OutOfResourcesError,
    JpegError,
    LogonPictureSizeError,
    RegistryError,
    AssociationError,
    SettingsFileError,
    LockError,
};

// The kind's name, as the last-resort box shows it: "FileOpenError" for FileOpenError.
std::string KindName(ErrorKind kind);

// The code address of the call to it. As a default argument it gives the place of the call that
// leaves the argument out: where an error is raised, also through a factory that passes it on.
[[gnu::noinline]] const void* CodeAddressHere() noexcept;

class Error : public std::runtime_error {
public:
    // message: ANSI text as the user sees it (before the error box adds its final ".").
    Error(ErrorKind kind, const std::string& message, const void* raisedAt = CodeAddressHere());

    ErrorKind Kind() const noexcept { return kind_; }
    // Code address in the module where the error was raised, for the last-resort box.
    const void* Address() const noexcept { return address_; }

private:
    ErrorKind kind_;
    const void* address_;
};

} // namespace orvanel
