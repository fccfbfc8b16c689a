// The process's last-resort error box.
#include "app/last_resort_box.h"

#include "app/last_resort_text.h"
#include "forms/application.h"
#include "forms/error_box.h"
#include "platform/ansi_text.h"
#include "platform/errors.h"
#include "platform/module_path.h"
#include "platform/text_code_page.h"
#include "platform/ui_texts.h"

#include <windows.h>

#include <string>

namespace orvanel {

namespace {

// The part of a path after its last "\" or "/", found character by character.
std::string FileNameOf(const std::string& path) {
    std::string::size_type start = 0;
    ForEachCharacter(path, IsTextLeadByte, [&](std::string::size_type i) {
        if (path[i] == '\\' || path[i] == '/') start = i + 1;
    });
    return path.substr(start);
}

// The executable's path for the box, which must not fail itself: as the texts' code page shows
// it.
std::string ExecutablePathToShow() {
    return TextOfWide(ExecutablePath());
}

} // namespace

void ShowLastResortError(const std::exception& error) {
    const auto* known = dynamic_cast<const Error*>(&error);
    const std::string kind = known ? KindName(known->Kind()) : std::string("Exception");
    const void* address = known ? known->Address() : nullptr;
    const std::string text = LastResortText(kind, FileNameOf(ExecutablePathToShow()), address,
                                            error.what(), Text(TextId::LastResortOrigin));
    ShowErrorBox(nullptr, text, Text(TextId::LastResortCaption),
                 MB_OK | MB_ICONERROR | MB_TASKMODAL, Application::Instance().Title());
}

} // namespace orvanel
