// The file texts, with the system's reason for the failure.
#include "platform/file_texts.h"

#include "platform/module_path.h"
#include "platform/system_text.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

namespace orvanel {

namespace {
// fullPath is already in the texts' code page.
std::string ProblemText(TextId text, const std::string& fullPath, unsigned long code) {
    return Text(text, {fullPath, SystemMessage(code)});
}
} // namespace

std::string CannotOpenText(const std::wstring& path, unsigned long code) {
    return ProblemText(TextId::CannotOpenFile, TextOfWide(FullPath(path)), code);
}

std::string CannotCreateText(const std::wstring& path, unsigned long code) {
    return ProblemText(TextId::CannotCreateFile, TextOfWide(FullPath(path)), code);
}

std::string CannotDeleteText(const std::wstring& path, unsigned long code) {
    return ProblemText(TextId::CannotDeleteFile, TextOfWide(FullPath(path)), code);
}

std::string CannotRemoveFolderText(const std::string& folder, unsigned long code) {
    return ProblemText(TextId::CannotRemoveFolder, TextOfAnsi(FullPath(folder)), code);
}

std::string FolderOthersCanChangeText(const std::string& folder) {
    return Text(TextId::FolderOthersCanChange, {TextOfAnsi(FullPath(folder))});
}

std::string FolderNotPlainText(const std::string& folder) {
    return Text(TextId::FolderNotPlain, {TextOfAnsi(FullPath(folder))});
}

std::string WriteErrorText() {
    return Text(TextId::StreamWriteError);
}

std::string OutOfMemoryText() {
    return Text(TextId::StreamOutOfMemory);
}

} // namespace orvanel
