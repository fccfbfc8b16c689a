// The process's last-resort error box.
#include "app/last_resort_box.h"

#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/module_path.h"

#include <windows.h>

#include <string>

namespace orvanel {

namespace {

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void ShowLastResortError(const std::exception& error) {
    const auto* known = dynamic_cast<const Error*>(&error);
    const std::string kind = known ? known->Kind() : std::string("Exception");
    const void* address = known ? known->Address() : nullptr;
    const std::string text =
        LastResortText(kind, FileNameOf(ExecutablePath()), address, error.what());
    ::MessageBoxA(nullptr, text.c_str(), "アプリケーション エラー",
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

} // namespace orvanel
