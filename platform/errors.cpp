// The program's exception type and the names of its kinds.
#include "platform/errors.h"

namespace orvanel {

std::string KindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::FileOpenError: return "FileOpenError";
    case ErrorKind::FileCreateError: return "FileCreateError";
    case ErrorKind::FileDeleteError: return "FileDeleteError";
    case ErrorKind::FolderRemoveError: return "FolderRemoveError";
    case ErrorKind::UnsafeFolderError: return "UnsafeFolderError";
    case ErrorKind::FolderError: return "FolderError";
    case ErrorKind::WriteError: return "WriteError";
    case ErrorKind::OutOfMemoryError: return "OutOfMemoryError";
    case ErrorKind::OutOfResourcesError: return "OutOfResourcesError";
    case ErrorKind::JpegError: return "JpegError";
    case ErrorKind::LogonPictureSizeError: return "LogonPictureSizeError";
    case ErrorKind::RegistryError: return "RegistryError";
    case ErrorKind::AssociationError: return "AssociationError";
    case ErrorKind::SettingsFileError: return "SettingsFileError";
    case ErrorKind::LockError: return "LockError";
    }
    return "Error";
}

const void* CodeAddressHere() noexcept {
    return __builtin_extract_return_addr(__builtin_return_address(0));
}

Error::Error(ErrorKind kind, const std::string& message, const void* raisedAt)
    : std::runtime_error(message), kind_(kind), address_(raisedAt) {}

} // namespace orvanel
