// The file texts, with the system's reason for the failure.
#include "platform/file_texts.h"

#include "platform/ansi_path.h"
#include "platform/module_path.h"
#include "platform/system_text.h"

namespace orvanel {

namespace {
constexpr char kFile[] = "ファイル";
constexpr char kCannotOpenEnding[] = " は開けません";
constexpr char kCannotCreateEnding[] = " を作成できません";

std::string FullPathProblemText(const char* what, const std::string& fullPath, unsigned long code,
                                const char* ending) {
    return what + (" \"" + fullPath + "\". ") + SystemMessage(code) + ending;
}
std::string ProblemText(const char* what, const std::string& path, unsigned long code,
                        const char* ending) {
    return FullPathProblemText(what, FullPath(path), code, ending);
}
std::string FileProblemText(const std::string& path, unsigned long code, const char* ending) {
    return ProblemText(kFile, path, code, ending);
}
std::string UnusableFolderText(const std::string& folder, const char* reason) {
    return "フォルダー \"" + FullPath(folder) + "\" は" + reason + "ため使用できません";
}
} // namespace

std::string CannotOpenText(const std::string& path, unsigned long code) {
    return FileProblemText(path, code, kCannotOpenEnding);
}

std::string CannotOpenText(const std::wstring& path, unsigned long code) {
    return FullPathProblemText(kFile, ToAnsiLossy(FullPath(path)), code, kCannotOpenEnding);
}

std::string CannotCreateText(const std::string& path, unsigned long code) {
    return FileProblemText(path, code, kCannotCreateEnding);
}

std::string CannotCreateText(const std::wstring& path, unsigned long code) {
    return FullPathProblemText(kFile, ToAnsiLossy(FullPath(path)), code, kCannotCreateEnding);
}

std::string CannotDeleteText(const std::string& path, unsigned long code) {
    return FileProblemText(path, code, " は削除できません");
}

std::string CannotRemoveFolderText(const std::string& folder, unsigned long code) {
    return ProblemText("フォルダー", folder, code, " は削除できません");
}

std::string FolderOthersCanChangeText(const std::string& folder) {
    return UnusableFolderText(folder, " Administrators と SYSTEM 以外も変更できる");
}

std::string FolderNotPlainText(const std::string& folder) {
    return UnusableFolderText(folder, "リンクであるか、フォルダーではない");
}

std::string WriteErrorText() {
    return "ストリームへの書き込みエラー";
}

std::string OutOfMemoryText() {
    return "メモリストリームの拡大中にメモリが足りなくなりました";
}

} // namespace orvanel
