// The texts of failed file operations, naming the file by its full path.
#pragma once

#include <string>

namespace orvanel {

// "ファイル "<full path>". <the system's reason for code> は開けません"
std::string CannotOpenText(const std::string& path, unsigned long code);
// "ファイル "<full path>". <the system's reason for code> を作成できません"
std::string CannotCreateText(const std::string& path, unsigned long code);
// "ストリームへの書き込みエラー"
std::string WriteErrorText();

} // namespace orvanel
