// The texts of failed file operations, naming the file by its full path.
#pragma once

#include <string>

namespace orvanel {

// The file-open text: "ファイル "<full path>". <the system's reason for code> は開けません" in
// Japanese; every text in the user's language (platform/ui_texts.h). The path is shown in the
// texts' code page (platform/text_code_page.h; the characters it lacks as the system replaces
// them).
std::string CannotOpenText(const std::wstring& path, unsigned long code);
// "ファイル "<full path>". <the system's reason for code> を作成できません"
std::string CannotCreateText(const std::wstring& path, unsigned long code);
// "ファイル "<full path>". <the system's reason for code> は削除できません"
std::string CannotDeleteText(const std::wstring& path, unsigned long code);
// "フォルダー "<full path>". <the system's reason for code> は削除できません"
std::string CannotRemoveFolderText(const std::string& folder, unsigned long code);
// "フォルダー "<full path>" は Administrators と SYSTEM 以外も変更できるため使用できません"
std::string FolderOthersCanChangeText(const std::string& folder);
// "フォルダー "<full path>" はリンクであるか、フォルダーではないため使用できません"
std::string FolderNotPlainText(const std::string& folder);
// "ストリームへの書き込みエラー"
std::string WriteErrorText();
// "メモリストリームの拡大中にメモリが足りなくなりました"
std::string OutOfMemoryText();

} // namespace orvanel
