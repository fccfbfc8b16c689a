// The file texts, with the system's reason for the failure.
#include "platform/file_texts.h"

#include "platform/module_path.h"
#include "platform/system_text.h"

namespace orvanel {

namespace {
std::string FileProblemText(const std::string& path, unsigned long code, const char* ending) {
    return "ファイル \"" + FullPath(path) + "\". " + SystemMessage(code) + ending;
}
} // namespace

std::string CannotOpenText(const std::string& path, unsigned long code) {
    return FileProblemText(path, code, " は開けません");
}

std::string CannotCreateText(const std::string& path, unsigned long code) {
    return FileProblemText(path, code, " を作成できません");
}

std::string WriteErrorText() {
    return "ストリームへの書き込みエラー";
}

} // namespace orvanel
