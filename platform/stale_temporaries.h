// Removing the temporary files that runs of Orvanel which ended early left behind.
#pragma once

#include <string>

namespace orvanel {

// Deletes the temporary files of replacements (platform/temporary_names.h) in folder that no one
// holds open (DeleteUnheldPlainFile): a run still writing one holds it open until it is in place,
// so only those of runs that ended go. A link, a folder or a file of several names of that name
// stays as it is, and nothing happens when folder does not exist. Raises FileOpenError when the
// folder cannot be read, FileDeleteError when a file cannot be deleted.
void RemoveStaleReplacements(const std::wstring& folder);
void RemoveStaleReplacements(const std::string& folder);
// The same in the folder of the file at path, where its replacements are made.
void RemoveStaleReplacementsBeside(const std::wstring& path);
// The same for the copies made beside the file at path to replace it, whatever the case of its
// name.
void RemoveStaleCopiesOf(const std::wstring& path);

} // namespace orvanel
