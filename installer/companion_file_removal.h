// Deleting a file the program keeps beside its executable (the converted bitmap, the settings).
#pragma once

#include <string>

namespace orvanel {

// Deletes the file at path through a handle opened on the name itself: a link there is deleted,
// never what it leads to. A missing file is no failure; any other raises FileDeleteError
// ("ファイル "<path>". <reason> は削除できません").
void RemoveCompanionFile(const std::string& path);

} // namespace orvanel
