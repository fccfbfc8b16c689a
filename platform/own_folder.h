// Orvanel's own folder (under the common application data): made with its own security, and used
// only while no one but SYSTEM and the administrators can change it.
#pragma once

#include <string>

namespace orvanel {

// Creates folder (its parent must exist) with the own places' security
// (platform/own_place_security.h); whether it created it. An existing folder is used only as
// CheckOwnFolder allows, with madeByOrvanel as there. Raises FileCreateError when it cannot be
// created.
bool MakeOwnFolder(const std::string& folder, bool madeByOrvanel);
// Raises UnsafeFolderError unless the existing folder is a plain folder at its path
// (platform/plain_files.h) that OwnFolderUseOf (platform/place_trust.h) lets Orvanel use: one
// owned by SYSTEM, Administrators or the account running Orvanel whose entries let no one else
// change it or what it holds (write, add files or folders, delete, change its permissions or
// owner; CREATOR OWNER stands for whoever creates something inside) is used as it is; one that
// Orvanel made by the record (madeByOrvanel), owned by SYSTEM or Administrators, is adopted: it
// gets the own places' protected DACL, inheriting nothing, through the handle it was checked by.
// Raises FileOpenError when it cannot be opened or its security read or set.
void CheckOwnFolder(const std::string& folder, bool madeByOrvanel);

} // namespace orvanel
