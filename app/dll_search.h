// Keeps DLLs planted in the program's or the current folder from being loaded.
#pragma once

namespace orvanel {

// Takes the current folder and the program's folder out of the DLL search where the system
// allows it (from Windows XP SP1 and with KB2533623 on Windows 7; Windows 2000 keeps its
// search): DLLs loaded later then come from the system folder.
void SearchDllsInTheSystemFolderOnly();

} // namespace orvanel
