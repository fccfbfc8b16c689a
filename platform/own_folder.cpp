// Making the own folder with CreateDirectory and checking an existing one's owner and DACL with
// GetSecurityInfo.
#include "platform/own_folder.h"

#include "platform/file_errors.h"
#include "platform/handles.h"
#include "platform/own_place_security.h"
#include "platform/plain_files.h"

#include <windows.h>

#include <aclapi.h>

namespace orvanel {

bool MakeOwnFolder(const std::string& folder, bool madeByOrvanel) {
    OwnPlaceSecurity security;
    if (!security.Attributes()) throw FileCreateError(folder, ::GetLastError());
    if (::CreateDirectoryA(folder.c_str(), security.Attributes())) return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) throw FileCreateError(folder, error);
    CheckOwnFolder(folder, madeByOrvanel);
    return false;
}

void CheckOwnFolder(const std::string& folder, bool madeByOrvanel) {
    // Adopting changes the DACL through the handle the check reads it by.
    const DWORD access = READ_CONTROL | FILE_READ_ATTRIBUTES | (madeByOrvanel ? WRITE_DAC : 0);
    const CloseHandleOnExit handle = OpenWithoutFollowing(
        folder, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (!handle) throw FileOpenError(folder, ::GetLastError());
    if (!IsPlainAt(handle.Get(), folder, PlainKind::Folder)) throw UnsafeFolderError(folder, true);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = ::GetSecurityInfo(handle.Get(), SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                           &owner, nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) throw FileOpenError(folder, status);
    const LocalFreeOnExit ownedDescriptor(descriptor);
    switch (OwnFolderUseOf(PlaceSecurityOf(owner, dacl), madeByOrvanel)) {
    case OwnFolderUse::Use: return;
    case OwnFolderUse::Adopt: break;
    case OwnFolderUse::Refuse: throw UnsafeFolderError(folder, false);
    }
    OwnPlaceSecurity own;
    const DWORD adopted =
        own.Dacl()
            ? ::SetSecurityInfo(handle.Get(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, own.Dacl(), nullptr)
            : ::GetLastError();
    if (adopted != ERROR_SUCCESS) throw FileOpenError(folder, adopted);
}

} // namespace orvanel
